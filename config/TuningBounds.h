#pragma once
// Bounds on the values of the remote documents. A remote configuration can
// hold any number; a pool size of two billion or a scale of 3.4e38 must not
// reach the game. After decoding, every count, size, duration, speed and
// factor that falls outside its range (or is not finite) is set to the
// nearest bound, with a warning naming the record's prefix, the field and
// the value. The ranges are wide: every sensible tuning passes untouched.
struct LevelOrderAndScale;
struct ProgressionByLevelNumberSO;
struct SettingsSO;
struct PowerUpsSO;
struct PlumeModeConfig;
struct GoalAndProgressionSettings;

// Per-level power-up pools ("Swords", "Shrooms", "Dig") hold at most this
// many objects each.
inline constexpr int kMaxPowerUpPoolSize = 64;
// A level object is scaled by at least kMinLevelScale and at most
// kMaxLevelScale (a scale that is no positive number plays unscaled).
inline constexpr float kMinLevelScale = 0.1f;
inline constexpr float kMaxLevelScale = 10.f;

void BoundRemoteValues(ProgressionByLevelNumberSO& record);
void BoundRemoteValues(LevelOrderAndScale& record);
void BoundRemoteValues(SettingsSO& record);
void BoundRemoteValues(PowerUpsSO& record);
void BoundRemoteValues(PlumeModeConfig& record);
void BoundRemoteValues(GoalAndProgressionSettings& record);

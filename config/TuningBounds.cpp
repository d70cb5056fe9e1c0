/*
 * Forces decoded tuning values into fixed ranges, changing the record in place. DecodeDocumentText
 * calls the BoundRemoteValues overload that matches its record, and that overload passes fields
 * one by one to a bound helper with a name and two limits. The helper leaves a value in range
 * alone and otherwise logs and replaces it. Each field is judged on its own, without comparison to
 * its neighbours.
 */
#include "config/TuningBounds.h"

#include <cmath>
#include <string>

#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/PlumeModeConfig.h"
#include "config/PowerUpsSO.h"
#include "config/ProgressionByLevelNumberSO.h"
#include "config/SettingsSO.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"

namespace {

// A day of game time: no remote duration or interval is longer.
constexpr float kLongestSeconds = 86400.f;
// No remote count (goal amounts, play-count steps, gaps) is larger.
constexpr int kLargestCount = 100000;
// World units per second, and factors on speeds, sizes and ranges.
constexpr float kFastestSpeed = 1000.f;
// Also limits the plume's width and draw gap, so changing it moves more than the multipliers.
constexpr float kLargestFactor = 100.f;

// Both limits are inclusive, and low must not exceed high. The field is passed by reference, so
// the correction lands directly in the record.
void bound(const char* prefix, const std::string& field, float& value, float low, float high) {
    if (std::isfinite(value) && value >= low && value <= high)
        return;
    // NaN needs its own test because every comparison with it is false, which would otherwise
    // select high. For a range of 0 to 1000, NaN gives 0, 5000 gives 1000 and negative infinity
    // gives 0.
    const float used = std::isnan(value) ? low : (value < low ? low : high);
    engine::Log::warning(std::string(prefix) + "\"" + field + "\" is " + engine::toJsonNumber(value) +
                         ", outside [" + engine::toJsonNumber(low) + ", " + engine::toJsonNumber(high) +
                         "]; " + engine::toJsonNumber(used) + " is used");
    // Assigned after the warning, which has to print the rejected value.
    value = used;
}

// The field's type picks the overload, since a non-const reference cannot bind to the other type.
// A goalAmount of -3 becomes 0.
void bound(const char* prefix, const std::string& field, int& value, int low, int high) {
    if (value >= low && value <= high)
        return;
    const int used = value < low ? low : high;
    engine::Log::warning(std::string(prefix) + "\"" + field + "\" is " + std::to_string(value) +
                         ", outside [" + std::to_string(low) + ", " + std::to_string(high) + "]; " +
                         std::to_string(used) + " is used");
    value = used;
}

// Shared by the listed rows and the default row; the text in at goes before the field name, so a
// warning reads settingsList[2].swordsAmount. The three power-up amounts stop at the pool limit,
// so 500 becomes 64.
void boundRow(const char* prefix, const std::string& at, LevelNumberAndSettings& row) {
    bound(prefix, at + "botSpeed", row.botSpeed, 0.f, kFastestSpeed);
    bound(prefix, at + "goalAmount", row.goalAmount, 0, kLargestCount);
    bound(prefix, at + "swordsAmount", row.swordsAmount, 0, kMaxPowerUpPoolSize);
    bound(prefix, at + "shroomsAmount", row.shroomsAmount, 0, kMaxPowerUpPoolSize);
    bound(prefix, at + "digAmount", row.digAmount, 0, kMaxPowerUpPoolSize);
}

} // namespace

void BoundRemoteValues(ProgressionByLevelNumberSO& record) {
    const char* prefix = ProgressionByLevelNumberSO::kLogPrefix;
    for (std::size_t i = 0; i < record.settingsList.size(); ++i)
        boundRow(prefix, "settingsList[" + std::to_string(i) + "].", record.settingsList[i]);
    // The default row needs the same bounds because GetSettings returns it for every unlisted
    // level number.
    boundRow(prefix, "defaultForOtherLevelLaps.", record.defaultForOtherLevelLaps);
}

void BoundRemoteValues(LevelOrderAndScale& record) {
    // A scale that is no positive number plays unscaled (the scale
    // controller says so); a positive one is brought into its range.
    for (std::size_t i = 0; i < record.defaultLevels.size(); ++i) {
        // Must stay a reference: a copy would be corrected and then dropped.
        float& scale = record.defaultLevels[i].scale;
        // Without this test a scale of -2 would be raised to 0.1 and the level would play tiny. It
        // is left as it is instead, and LevelScaleController::Awake turns it into 1, while 0.05 is
        // raised to 0.1 here.
        if (std::isfinite(scale) && scale > 0.f)
            bound(LevelOrderAndScale::kLogPrefix, "defaultLevels[" + std::to_string(i) + "].scale", scale,
                  kMinLevelScale, kMaxLevelScale);
    }
}

void BoundRemoteValues(SettingsSO& s) {
    const char* p = SettingsSO::kLogPrefix;
    bound(p, "playerSpeed", s.playerSpeed, 0.f, kFastestSpeed);
    bound(p, "placePointsInterval", s.placePointsInterval, 0.f, kLongestSeconds);
    bound(p, "humansOnGenocideModeSpawnInterval", s.humansOnGenocideModeSpawnInterval, 0.f, kLongestSeconds);
    bound(p, "amountAliveBotsToStartChase", s.amountAliveBotsToStartChase, 0, kLargestCount);
    // A distance that borrows the speed limit of 1000, so changing kFastestSpeed moves this range
    // too.
    bound(p, "rangeAroundPlayerToFindPoint", s.rangeAroundPlayerToFindPoint, 0.f, kFastestSpeed);
    bound(p, "coefficientOfDecreasingSwitchDirectionCooldown",
          s.coefficientOfDecreasingSwitchDirectionCooldown, 0.f, kLargestFactor);
    bound(p, "coefficientOfDecreasingSaveCooldown", s.coefficientOfDecreasingSaveCooldown, 0.f,
          kLargestFactor);
    bound(p, "timeAfterLevelStartToShowTimeUI", s.timeAfterLevelStartToShowTimeUI, 0.f, kLongestSeconds);
    bound(p, "tutorialTimeOne", s.tutorialTimeOne, 0.f, kLongestSeconds);
    bound(p, "tutorialTimeTwo", s.tutorialTimeTwo, 0.f, kLongestSeconds);
}

void BoundRemoteValues(PowerUpsSO& s) {
    const char* p = PowerUpsSO::kLogPrefix;
    // Limited by the largest level scale, 10, while the sword's boost below may reach 100.
    bound(p, "shroomsAmountOfBoost", s.shroomsAmountOfBoost, 0.f, kMaxLevelScale);
    bound(p, "shroomsDuration", s.shroomsDuration, 0.f, kLongestSeconds);
    bound(p, "shroomsSpawnInterval", s.shroomsSpawnInterval, 0.f, kLongestSeconds);
    bound(p, "colorBlendingInterval", s.colorBlendingInterval, 0.f, kLongestSeconds);
    bound(p, "swordIncreaseActorRangeCoefficient", s.swordIncreaseActorRangeCoefficient, 0.f, kLargestFactor);
    bound(p, "swordAmountOfBoost", s.swordAmountOfBoost, 0.f, kLargestFactor);
    bound(p, "swordDuration", s.swordDuration, 0.f, kLongestSeconds);
    bound(p, "swordSpawnInterval", s.swordSpawnInterval, 0.f, kLongestSeconds);
    bound(p, "digSpeed", s.digSpeed, 0.f, kFastestSpeed);
    bound(p, "digSpawnInterval", s.digSpawnInterval, 0.f, kLongestSeconds);
}

void BoundRemoteValues(PlumeModeConfig& s) {
    const char* p = PlumeModeConfig::kLogPrefix;
    bound(p, "losingPartsInterval", s.losingPartsInterval, 0.f, kLongestSeconds);
    bound(p, "timeOnPlumeToStartLosingParts", s.timeOnPlumeToStartLosingParts, 0.f, kLongestSeconds);
    bound(p, "boostMult", s.boostMult, 0.f, kLargestFactor);
    bound(p, "plumeWidth", s.plumeWidth, 0.f, kLargestFactor);
    // An opacity, so the range ends at 1: a document value of 85 becomes 1.
    bound(p, "lineAlpha", s.lineAlpha, 0.f, 1.f);
    bound(p, "boostCheckGap", s.boostCheckGap, 0, kLargestCount);
    bound(p, "drawGap", s.drawGap, 0.f, kLargestFactor);
    // The lower limit is negative here, so -0.5 passes unchanged and -250 becomes -100.
    bound(p, "additionV", s.additionV, -kLargestFactor, kLargestFactor);
    bound(p, "additionY", s.additionY, -kLargestFactor, kLargestFactor);
}

void BoundRemoteValues(GoalAndProgressionSettings& s) {
    const char* p = GoalAndProgressionSettings::kLogPrefix;
    for (std::size_t i = 0; i < s.goalProgressions.size(); ++i) {
        GoalProgression& g = s.goalProgressions[i];
        // The index makes the warning point to one entry, as in goalProgressions[0].maxProgress.
        const std::string at = "goalProgressions[" + std::to_string(i) + "].";
        bound(p, at + "initialAmountToCollect", g.initialAmountToCollect, 0, kLargestCount);
        bound(p, at + "progressionPerLevel", g.progressionPerLevel, 0, kLargestCount);
        bound(p, at + "maxProgress", g.maxProgress, 0, kLargestCount);
    }
    for (std::size_t i = 0; i < s.progressions.size(); ++i) {
        LevelProgression& l = s.progressions[i];
        const std::string at = "progressions[" + std::to_string(i) + "].";
        bound(p, at + "defaultBotSaveCooldown", l.defaultBotSaveCooldown, 0.f, kLongestSeconds);
        bound(p, at + "defaultBotSwitchDirectionCooldown", l.defaultBotSwitchDirectionCooldown, 0.f,
              kLongestSeconds);
        // Probabilities are fractions, not percentages: a 3 in the document becomes 1, which is
        // certainty.
        bound(p, at + "defaultProbabilityToGoForLevelGoalOnTurning",
              l.defaultProbabilityToGoForLevelGoalOnTurning, 0.f, 1.f);
        // Zero is within range for the three step counts, so code that divides by one of them has
        // to handle zero itself.
        bound(p, at + "decreaseBotSaveCooldownEachNPlayedTimes", l.decreaseBotSaveCooldownEachNPlayedTimes, 0,
              kLargestCount);
        bound(p, at + "decreaseBotSwitchDirectionCooldownEachNPlayedTimes",
              l.decreaseBotSwitchDirectionCooldownEachNPlayedTimes, 0, kLargestCount);
        bound(p, at + "growProbabilityToGoForLevelGoalEachNPlayedTimes",
              l.growProbabilityToGoForLevelGoalEachNPlayedTimes, 0, kLargestCount);
        bound(p, at + "decreaseSaveCooldownAmount", l.decreaseSaveCooldownAmount, 0.f, kLongestSeconds);
        bound(p, at + "decreaseSwitchDirectionAmount", l.decreaseSwitchDirectionAmount, 0.f, kLongestSeconds);
        bound(p, at + "growProbabilityToGoForGoalAmount", l.growProbabilityToGoForGoalAmount, 0.f, 1.f);
        // The lower limits share the range of the cooldowns they apply to, so a limit of 0 is
        // accepted.
        bound(p, at + "saveCooldownMinLimit", l.saveCooldownMinLimit, 0.f, kLongestSeconds);
        bound(p, at + "switchDirectionMinLimit", l.switchDirectionMinLimit, 0.f, kLongestSeconds);
        bound(p, at + "probabilityToGoForLevelGoalMaxLimit", l.probabilityToGoForLevelGoalMaxLimit, 0.f, 1.f);
    }
}

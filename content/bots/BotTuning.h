#pragma once
// The tuning of the bots, their tails and the power-ups, as a scene editor
// would have set it. Distances are world units unless a name says "Local"
// (the worm's own units: world units ÷ its scale of 10).
namespace bot_tuning {

// ---- the bot ----
inline constexpr float kWormScale = 10.f;
// The path agent: radius and how fast it turns the bot toward its heading.
inline constexpr float kAgentRadius = 0.25f;
inline constexpr float kAgentTurnDegreesPerSecond = 300.f;
// The head's trigger (eating, and what other worms' rays see): 0.35 units
// around a point 0.25 units above the surface.
inline constexpr float kHeadTriggerRadiusLocal = 0.035f;
inline constexpr float kHeadTriggerHeightLocal = 0.025f;
inline constexpr float kHeadSizeLocal = 0.055f;
// Base reach of the contact rays.
inline constexpr float kContactReach = 0.35f;

// ---- the tail ----
// A part's look: a sphere 0.4 across; its trigger 0.4 across, centred 0.1
// above the surface so that a head's ray along the surface passes through it.
inline constexpr float kPartSizeLocal = 0.04f;
inline constexpr float kPartHeightLocal = 0.02f;
inline constexpr float kPartTriggerRadiusLocal = 0.02f;
inline constexpr float kPartTriggerHeightLocal = 0.01f;
// Parts made when the level loads (the pool grows when needed).
inline constexpr int kBotPartsPoolSize = 160;

// ---- power-ups (unscaled objects) ----
inline constexpr float kPowerUpTriggerRadius = 0.35f;
inline constexpr int kPowerUpLayer = 10;

} // namespace bot_tuning

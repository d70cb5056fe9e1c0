#pragma once
// The tuning of the cloud levels and the prey levels, as a scene editor
// would have set it: the food cloud's scene values and the prey template's.
// Distances are world units, speeds units (or degrees) per second, times
// seconds of game time.
#include <cstdint>

namespace level_mode_tuning {

// ---- layers (1 to 6 are free: 7 is the player's eating reach, 8 food) ----
// The cloud's collider: seen by the occlusion test only.
inline constexpr int kCloudLayer = 5;
// The preys' colliders: no worm ray sees them, so a prey never kills a worm.
// The autopilot (bots/Autopilot.cpp) looks for preys on this layer.
inline constexpr int kPreyLayer = 6;

// ---- the food cloud ----
// The orbit lies this far outside the object's bounding half extent (before
// the level scale), about half way between the surface and the camera that
// follows the worm (10 units above it), so that the cloud now and then
// hangs between the two and fades.
inline constexpr float kCloudHeightOverObject = 4.5f;
// Orbit speed range, degrees per second: 2 to 4.5 units a second on an
// 18-unit orbit, so a worm (2.7 units a second) can follow it for a while.
inline constexpr float kCloudSpeedMin = 6.f, kCloudSpeedMax = 14.f;
inline constexpr float kCloudSpeedChangeDelayMin = 3.f, kCloudSpeedChangeDelayMax = 6.f;
inline constexpr float kCloudAxisChangeDelayMin = 4.f, kCloudAxisChangeDelayMax = 8.f;
// Four points every 1.5 to 3 seconds: about 1.8 a second, close to the
// timed food of a plain level (one every half second), all of it where the
// worms gather under the cloud.
inline constexpr int kCloudSpawnCount = 4;
inline constexpr float kCloudSpawnDelayMin = 1.5f, kCloudSpawnDelayMax = 3.f;
// The glide onto the surface: 1.5 s, easing in and out.
inline constexpr float kCloudTransitionDuration = 1.5f;
// The cloud's collider (a box; the drops start anywhere inside it).
inline constexpr float kCloudSizeX = 4.f, kCloudSizeY = 1.6f, kCloudSizeZ = 3.f;
// Occlusion test radius, the faded alpha and the fade's duration.
inline constexpr float kCloudCheckRadius = 1.f;
inline constexpr float kCloudFadedAlpha = 0.25f;
inline constexpr float kCloudFadeDuration = 0.35f;

// ---- the prey ----
inline constexpr float kPreyHealth = 1.f;
// A little slower than a worm, so that worms can run it down.
inline constexpr float kPreySpeed = 1.2f;
inline constexpr float kPreyAngularSpeed = 5.f;
inline constexpr float kPreyDecisionDelay = 0.8f;
inline constexpr float kPreyRotateChance = 45.f;
inline constexpr float kPreyRotateDelay = 0.3f;
inline constexpr float kPreyRotateMaxAngle = 70.f;
// The touch capsule's radius (the path agent's radius).
inline constexpr float kPreyRadius = 0.3f;
// Its own collider, and its look (a beetle about 0.8 long, big enough to be
// seen across the stump from the match camera).
inline constexpr float kPreyColliderRadius = 0.25f;
inline constexpr float kPreyColliderHeight = 0.2f;
inline constexpr float kPreyLookSize = 0.8f;
// Preys on a level at most: the timer adds one a second and dead tails
// add one per part; past this many the placements are skipped.
inline constexpr int kPreysPoolSize = 60;

} // namespace level_mode_tuning

#pragma once
// The tuning of the player's worm, its tail and the camera rig, as a scene
// editor would have set it. Distances are world units unless a name says
// "Local" (the worm's own units: world units ÷ its scale of 10).
namespace actor_tuning {

// ---- the worm ----
inline constexpr float kWormScale = 10.f;
// Weight of the stick against the forward bias of 0.5: full deflection turns
// the look direction about 67 degrees off the heading.
inline constexpr float kControlSens = 1.2f;
// Share of the way to the steered rotation taken per second: the worm swings
// round toward a new stick direction at up to about 300 degrees a second,
// a turn about 1.3 units across at the normal speed.
inline constexpr float kRotationSpeed = 4.5f;
// How far ahead of the worm the path agent's destination lies (× level scale).
inline constexpr float kRaycastRange = 1.5f;
// The agent's radius and turning rate (the player turns itself).
inline constexpr float kAgentRadius = 0.25f;
// The head's eating trigger: 0.6 units around a point 0.25 units above the
// surface, so a food point (0.35 above the surface) is touched while it still
// lies well ahead of the mouth.
inline constexpr float kEatTriggerRadiusLocal = 0.06f;
inline constexpr float kEatTriggerHeightLocal = 0.025f;
// The deadly head the other worms' contact rays hit: 0.35 units, as a bot's.
inline constexpr float kDeadlyHeadRadiusLocal = 0.035f;
// Base reach of the contact rays.
inline constexpr float kContactReach = 0.35f;
// The head's look: a sphere 0.6 across, its centre 0.25 above the surface.
inline constexpr float kHeadSizeLocal = 0.06f;

// ---- the tail ----
// Spacing of trail samples and segments.
inline constexpr float kBodyPartDiametr = 0.3f;
// A segment's look: a sphere 0.44 across; its collider 0.4 across.
inline constexpr float kSegmentSizeLocal = 0.044f;
inline constexpr float kSegmentColliderRadiusLocal = 0.02f;
inline constexpr float kSegmentHeightLocal = 0.022f;
inline constexpr float kSegmentColliderHeightLocal = 0.01f;
// Segments made when the level loads (more are made when needed).
inline constexpr int kBodyPartsPoolSize = 60;

// ---- food ----
// The collider of a food point at unit scale.
inline constexpr float kFoodColliderRadius = 0.15f;
inline constexpr float kFoodColliderHeightLocal = -0.25f;
// The "Points" pool never grows past this, which bounds the frame cost (in
// plume mode the ribbons keep turning segments into food; an unbounded pool
// made frames grow from 0.1 ms to 16 ms over a 10-minute match). Food placed
// by the timer counts only up to PointsGenerator::kTimerPointsCap of it; the
// rest is there for the food a dead worm leaves, one point per lost part.
inline constexpr int kPointsPoolSize = 1000;
// Food has a layer of its own (power-ups have 10), so that a food point in
// front does not hide a power-up behind it from the bots' evasion ray.
inline constexpr int kFoodLayer = 8;

// ---- the camera (target-local units: × 10 at the normal worm scale) ----
inline constexpr float kCameraHeight = 1.0f;
inline constexpr float kCameraMaxHeight = 2.0f;
inline constexpr float kCameraDistance = 0.5f;
inline constexpr float kCameraDamping = 4.0f;
inline constexpr float kCameraRotationDamping = 7.0f;
// How much of the portrait framing's vertical view a landscape screen keeps
// (0: the portrait width, very close up; 1: the whole portrait height).
inline constexpr float kCameraLandscapeWidthToHeight = 0.6f;

// ---- layers ----
inline constexpr int kLevelLayer = 0;
inline constexpr int kPlayerLayer = 9;
// The player's eating reach (a child of the head): no worm's ray looks at it.
inline constexpr int kEatingReachLayer = 7;
// The bots and their tails: 11 and up, one layer each.
inline constexpr int kFirstBotLayer = 11;

} // namespace actor_tuning

#pragma once
// Name tags over the bots' heads: each living bot that faces the camera (its
// up, the surface normal under it, turned toward the camera) and is on screen
// gets its leaderboard name in white on a dark rounded tag just above its
// head, so it reads over every level's colours. Drawn only while the in-game
// screen shows; they read the game and change nothing.
#include "render/Painter2D.h"

namespace engine {
class World;
}

namespace render {

// Draws the tags into the painter (between its begin and end). uiScale:
// window pixels per canvas unit (sizes the text like the interface's).
// Returns the number of tags drawn.
int drawNameTags(engine::World& world, Painter2D& painter, int width, int height, float uiScale);

} // namespace render

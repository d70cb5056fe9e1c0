#pragma once
// Name tags over the bots' heads: each tag whose head faces the camera (its
// up, the surface normal under it, turned toward the camera) and is on screen
// is drawn in white on a dark rounded tag just above the head, so it reads
// over every level's colours. Which heads get a tag and their names is the
// program's choice (app/windowed/BotNameTags.h): the drawing only reads them
// and the main camera.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/Painter2D.h"

namespace render {

// One tag to draw, in world units.
struct NameTag {
    std::string name;
    glm::vec3 head{0.0f};   // the head's centre
    glm::vec3 up{0, 1, 0};  // the head's up (the surface normal under it)
    float headScale = 1.0f; // the head's scale (a head of the normal scale 10 is about 0.2 units across)
};

// Draws the tags into the painter (between its begin and end). uiScale:
// window pixels per canvas unit (sizes the text like the interface's).
// Returns the number of tags drawn (those on screen and facing the camera).
int drawNameTags(const std::vector<NameTag>& tags, Painter2D& painter, int width, int height, float uiScale);

} // namespace render

#pragma once
// One entry of the level order: a scene and the uniform scale of its level
// object. A value: copied, and equal when both fields are equal.
#include <string>

#include "platform/services/JsonFields.h"

struct LevelNameAndScale {
    // The scene's name as the build knows it (its file name without extension).
    std::string name;
    // Uniform scale of the level object; 1 means unscaled.
    float scale = 0.f;

    bool operator==(const LevelNameAndScale&) const = default;

    ORBIT_JSON_FIELDS(LevelNameAndScale, name, scale)
};

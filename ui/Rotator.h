#pragma once
// Spins an object about its own axes by xAngle, yAngle and zAngle degrees
// every frame (so the speed follows the frame rate).
#include "platform/core/Component.h"

class Rotator : public engine::Component {
public:
    // Editor values: degrees per frame.
    float xAngle = 0.f;
    float yAngle = 0.f;
    float zAngle = 0.f;

    void Update() override;
};

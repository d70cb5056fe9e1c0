#pragma once
// The health bar over a prey: a world-space canvas with a filled image that
// follows the prey's damage reports. It is hidden (group alpha 0) until a
// report leaves the prey between no health and full health, and hides again
// at either end. Nothing in this game damages a prey, so the bar stays
// hidden; it is built so that a later damage source only has to raise the
// prey's onDamageReceived.
//
// Durations are seconds of game time.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class Image;
} // namespace engine

class PreyBot;

class PreyHealthBar : public engine::Component {
public:
    // Turn the bar to face the main camera every frame.
    bool lookAtCamera = true;
    // Duration of the fill and show/hide tweens.
    float transitionDuration = 0.25f;
    engine::Image* foreground = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    // The prey's health when the bar was made: the full bar.
    float startHealth = 1.f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Shows the prey's health after a damage report.
    void OnDamageReceived(PreyBot* prey);

private:
    engine::Ref<PreyBot> prey_;
    engine::Ref<engine::Camera> camera_;
    int subscription_ = 0;
    engine::Tween fillTween_, alphaTween_;
};

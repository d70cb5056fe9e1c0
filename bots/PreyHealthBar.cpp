/*
 * Turns a prey's damage reports into a fill amount and a fade of the bar. Awake finds the prey
 * among the parents, takes its current health as full and subscribes; each report then starts
 * tweens, while Update only turns the bar.
 */
#include "bots/PreyHealthBar.h"

#include <algorithm>

#include "bots/PreyBot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

void PreyHealthBar::Awake() {
    // The search starts at the bar's own object and stops at the nearest prey.
    for (engine::Transform* t = &transform(); t && !prey_; t = t->parent())
        if (PreyBot* prey = t->gameObject().getComponent<PreyBot>())
            prey_ = prey;
    camera_ = engine::Camera::main();
    if (canvas)
        canvas->worldCamera = camera_.get();
    if (group)
        group->alpha = 0.f;
    if (foreground)
        foreground->setFillAmount(1.f);
    if (!prey_) {
        engine::Log::warning("PreyHealthBar: no prey above the bar; it shows nothing", this);
        return;
    }
    startHealth = prey_->health;
    subscription_ = prey_->onDamageReceived.add([this](PreyBot* prey) { OnDamageReceived(prey); });
}

void PreyHealthBar::OnDestroy() {
    // The callback captures this, so it must be removed before the bar is gone.
    if (PreyBot* prey = prey_.get())
        prey->onDamageReceived.remove(subscription_);
}

void PreyHealthBar::Update() {
    if (!lookAtCamera)
        return;
    // The camera found when the bar was made (looking it up every frame for
    // every prey would walk the whole scene each time).
    if (!camera_)
        camera_ = engine::Camera::main();
    engine::Camera* camera = camera_.get();
    if (!camera)
        return;
    engine::Transform& tr = transform();
    // Looking at a point beyond the bar turns its forward axis away from the camera. Almost at the
    // camera there is no usable direction, so the rotation stays.
    const glm::vec3 away = tr.position() - camera->transform().position();
    if (glm::length(away) > 1e-5f)
        tr.lookAt(tr.position() + away, camera->transform().up());
}

void PreyHealthBar::OnDamageReceived(PreyBot* prey) {
    if (!prey)
        return;
    const float health = prey->Health();
    // A start health of zero gives an empty bar instead of a division by zero.
    const float share = startHealth > 0.f ? std::clamp(health / startHealth, 0.f, 1.f) : 0.f;
    if (foreground) {
        // The running tween is stopped first, so that two never drive the same fill.
        fillTween_.kill(false);
        fillTween_ = engine::tweens::fill(*foreground, share, transitionDuration);
    }
    if (!group)
        return;
    if (health > 0.f && health < startHealth && group->alpha <= 0.f) {
        alphaTween_.kill(false);
        alphaTween_ = engine::tweens::fade(*group, 1.f, transitionDuration);
    } else if ((health <= 0.f || health >= startHealth) && group->alpha >= 1.f) {
        alphaTween_.kill(false);
        alphaTween_ = engine::tweens::fade(*group, 0.f, transitionDuration);
    }
}

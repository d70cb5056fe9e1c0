/*
 * Works once, in Awake; an object without an animator is left unchanged.
 */
#include "ui/AnimatorUnscaledTime.h"

#include "platform/graphics/Renderers.h"

void AnimatorUnscaledTime::Awake() {
    if (auto* animator = getComponent<engine::Animator>())
        animator->updateUnscaled = true;
}

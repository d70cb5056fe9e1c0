/*
 * Builds one endless scale sequence and lets enabling and disabling play and pause it.
 */
#include "ui/YoyoScaler.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

void YoyoScaler::Build() {
    mySequence = engine::tweens::sequence();
    mySequence.append(engine::tweens::scale(transform(), scaleTo1, durationOfOneMove))
        .append(engine::tweens::scale(transform(), scaleTo2, durationOfOneMove))
        .setLoops(-1, engine::LoopType::Yoyo)
        .setTarget(&gameObject());
    // Left paused, so that playing starts only in OnEnable.
    mySequence.pause();
}

void YoyoScaler::Awake() {
    Build();
}

void YoyoScaler::OnEnable() {
    // An inactive sequence cannot be resumed, so it is rebuilt before play.
    if (!mySequence.isActive())
        Build();
    mySequence.play();
}

void YoyoScaler::OnDisable() {
    mySequence.pause();
}

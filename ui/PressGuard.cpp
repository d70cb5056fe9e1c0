/*
 * Switches the canvas group off when enabled and on again once the guard time has passed, counted
 * in real time so that a frozen game does not prolong it.
 */
#include "ui/PressGuard.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"

namespace {

double realNow() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->time().realtimeSinceStartup() : 0.0;
}

} // namespace

void PressGuard::OnEnable() {
    shownAt_ = realNow();
    if (group)
        group->interactable = false;
}

void PressGuard::Refresh() {
    // The tiny margin lets a wait of exactly the guard time pass despite floating-point rounding.
    if (group)
        group->interactable = realNow() - shownAt_ >= kGuardSeconds - 1e-9;
}

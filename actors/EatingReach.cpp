/*
 * Passes trigger contacts on while the owning worm is active and enabled.
 */
#include "actors/EatingReach.h"

void EatingReach::OnTriggerEnter(engine::Collider& other) {
    if (engine::Component* worm = owner.get())
        if (worm->isActiveAndEnabled())
            worm->OnTriggerEnter(other);
}

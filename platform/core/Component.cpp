/*
 * Forwards a component's requests to its scene object and that object's world. They go through
 * owner_, which GameObject::attach() sets only after construction, so a component's constructor
 * must not call them.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::objectName() const {
    return owner_->name();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on)
        return;
    // Stored before the world is told, so isActiveAndEnabled() already gives the new answer during
    // that call.
    enabled_ = on;
    owner_->world_.componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return owner_->world_.startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    owner_->world_.stopRoutine(handle);
}

void Component::stopAllRoutines() {
    owner_->world_.stopRoutinesOf(*this);
}

} // namespace engine

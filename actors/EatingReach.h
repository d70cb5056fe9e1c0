#pragma once
// The eating reach of a worm's head: a trigger on a child object of its own
// (its own layer, no worm tag), so that the other worms' contact rays never
// take it for the deadly head, however far a magnet widens it. Its trigger
// contacts go to the worm's handler.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BaseActor;

class EatingReach : public engine::Component {
public:
    // Editor value: the worm whose mouth this is.
    engine::Ref<engine::Component> owner;

    void OnTriggerEnter(engine::Collider& other) override;
};

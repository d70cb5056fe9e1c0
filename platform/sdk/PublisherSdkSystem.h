#pragma once
// The world system that gives the publisher SDK its share of the main loop:
// once per frame (after the routines) it asks PublisherSdk::current() to
// deliver the advertisement results that are due, so result handlers run on
// the main thread between the frame's updates.
//
//   world.addSystem(std::make_unique<engine::PublisherSdkSystem>());
#include "platform/core/World.h"

namespace engine {

class PublisherSdkSystem : public System {
public:
    void frameUpdate(float deltaTime, float unscaledDeltaTime) override;
};

} // namespace engine

/*
 * Passes each frame update on to the current SDK's result delivery, or does nothing without one.
 */
#include "platform/sdk/PublisherSdkSystem.h"

#include "platform/sdk/PublisherSdk.h"

namespace engine {

void PublisherSdkSystem::frameUpdate(float deltaTime, float unscaledDeltaTime) {
    (void)deltaTime;
    (void)unscaledDeltaTime;
    if (PublisherSdk* sdk = PublisherSdk::current())
        sdk->pollPendingResults();
}

} // namespace engine

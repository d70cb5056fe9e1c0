/*
 * Holds the program-wide pointer to the current SDK without owning it; destroying that SDK resets
 * the pointer.
 */
#include "platform/sdk/PublisherSdk.h"

namespace engine {

namespace {
PublisherSdk* currentSdk = nullptr;
}

PublisherSdk::~PublisherSdk() {
    if (currentSdk == this)
        currentSdk = nullptr;
}

PublisherSdk* PublisherSdk::current() {
    return currentSdk;
}

void PublisherSdk::setCurrent(PublisherSdk* sdk) {
    currentSdk = sdk;
}

} // namespace engine

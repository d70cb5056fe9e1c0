/*
 * Starts the publisher SDK; the init without arguments finds the current one and passes it to the
 * overload that does the work.
 */
#include "config/OrbitApp.h"

#include "config/OrbitGameConfig.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Log.h"

#ifndef ORBIT_APP_KEY
#define ORBIT_APP_KEY "orbit-dev-app-key"
#endif

const char* OrbitApp::AppKey() {
    return ORBIT_APP_KEY;
}

void OrbitApp::init() {
    engine::PublisherSdk* sdk = engine::PublisherSdk::current();
    if (!sdk) {
        engine::Log::error("OrbitApp: no publisher SDK to start");
        return;
    }
    init(*sdk);
}

void OrbitApp::init(engine::PublisherSdk& sdk) {
    // Set before start, so the SDK starts with the defaults in place.
    sdk.setGameConfigDefaults(OrbitGameConfig().ToDocuments());
    sdk.start(AppKey());
}

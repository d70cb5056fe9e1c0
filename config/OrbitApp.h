#pragma once
// The application's start-up hook: called once when the application starts,
// it hands the publisher SDK the built-in texts of the game-config documents
// and starts it with the app key. The game then only polls the SDK's
// initialised flag.
//
// The app key is a build setting (the CMake cache variable ORBIT_APP_KEY,
// passed as a compile definition); builds without it use a placeholder.
namespace engine {
class PublisherSdk;
}

class OrbitApp {
public:
    // The app key of this build.
    static const char* AppKey();
    // Starts engine::PublisherSdk::current(); logs an error when none is set.
    static void init();
    static void init(engine::PublisherSdk& sdk);
};

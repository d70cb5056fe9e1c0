#pragma once
// What this build of the program is: the project version from CMake and the
// git commit of the checkout it was built from. The text is written at every
// build (cmake/BuildInfo.cmake), so it follows new commits without a fresh
// configure.
#include <string>

namespace engine {

class BuildInfo {
public:
    // "MAJOR.MINOR.PATCH", the project version of the top CMakeLists.txt.
    static const char* version();
    // The checkout's short commit hash, with "-dirty" when tracked files had
    // changes at build time; empty when built outside a git checkout.
    static const char* gitCommit();
    // "0.1.0" or "0.1.0 (git 1a2b3c4d5e6f)": what --version prints, the first
    // line of orbit.log says and a replay records.
    static std::string describe();
};

} // namespace engine

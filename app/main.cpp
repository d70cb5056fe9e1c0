// The orbit program: the windowed game, or with --headless the same game
// without a window, driven by the autopilot, a script or the control protocol.
#include <csignal>
#include <cstdio>
#include <iostream>

#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Balance.h"
#include "app/Options.h"
#include "app/Program.h"
#include "platform/services/BuildInfo.h"

#ifdef ORBIT_HAS_RENDER
#include "render/art/Icon.h"
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // glibc raises its mapping threshold each time a large block is freed;
    // from then on a level load's large blocks (the level mesh's trees, the
    // path graph) come from the main heap and leave holes there that the
    // next load does not fill: about 0.6 MB more resident memory per level
    // load. With the threshold fixed, large blocks stay mapped and go back
    // to the system whole when the level goes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    if (argc > 1 && std::strcmp(argv[1], "balance") == 0)
        return runBalance(argc - 1, argv + 1);
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "orbit: %s\n%s", error.c_str(), optionsUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(optionsUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orbit %s\n", engine::BuildInfo::describe().c_str());
        return 0;
    }
    if (!options.writeIcon.empty()) {
#ifdef ORBIT_HAS_RENDER
        if (options.width != options.height) {
            std::fprintf(stderr, "orbit: the icon is square: give --size NxN\n");
            return 2;
        }
        if (!render::writeIcon(options.writeIcon, options.width, error)) {
            std::fprintf(stderr, "orbit: no icon written: %s\n", error.c_str());
            return 1;
        }
        return 0;
#else
        std::fprintf(stderr, "orbit: this build has no renderer to draw the icon with\n");
        return 1;
#endif
    }
    return runProgram(options);
}

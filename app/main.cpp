// The orbit program: the windowed game, or with --headless the same game
// without a window, driven by the autopilot, a script or the control protocol.
#include <csignal>
#include <cstdio>
#include <iostream>

#include <cstring>

#include "app/Balance.h"
#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "balance") == 0) return runBalance(argc - 1, argv + 1);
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
    return runProgram(options);
}

#pragma once
#include "app/Options.h"

// Sets up the services (data folder, log, store, random, SDK), the content,
// and runs the game until it quits. Returns the process exit code.
int runProgram(const Options& options);

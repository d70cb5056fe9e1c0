#pragma once
// The worm names of the bots (the names asset), shared by every level of the run.
#include <memory>

struct NamesSettings;

// At least 30 male and 30 female names, all different.
std::shared_ptr<NamesSettings> botNamesSettings();

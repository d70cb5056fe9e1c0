#pragma once
// The worm names the bots are given: two lists, shuffled in place at the
// start of every match (the asset is shared by the level scenes of a run).
#include <string>
#include <vector>

struct NamesSettings {
    std::vector<std::string> maleNames;
    std::vector<std::string> femaleNames;
};

#pragma once
// Which bots the windowed game shows name tags for: every living bot that is
// not digging, is shown and has a leaderboard name, while the in-game screen
// shows and the interface is not hidden for a recording. Reads the game and
// changes nothing; render/NameTags draws the list.
#include <vector>

#include "render/NameTags.h"

// The tags to draw this frame (empty outside a match's in-game screen).
std::vector<render::NameTag> botNameTags();

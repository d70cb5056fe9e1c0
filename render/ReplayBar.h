#pragma once
// The replay viewer's bar along the bottom of the window: a dark band with the
// match's timeline (a track filled as far as the replay has played, with a
// knob there), the status line on the left ("REPLAY  2×  0:41  PAUSED") and
// the keys on the right. The viewer (app/windowed/ReplayViewer) says what to
// show; a press in the lowest tenth of the window is on the timeline.
#include <string>

#include "render/Painter2D.h"

namespace render {

// Draws the bar into the painter (between its begin and end); done: how much
// of the match has played, 0 to 1.
void drawReplayBar(Painter2D& painter, int width, int height, float done, const std::string& status);

} // namespace render

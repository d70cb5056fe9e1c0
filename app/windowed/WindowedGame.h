#pragma once
// The windowed game: an SDL2 window with an OpenGL 3.3 core context (opened
// and drawn into by render/), the main loop (events, input, World::step with the real frame time, drawing,
// buffer swap) paced at the display's refresh rate.
//
// runWindowed returns when the window is closed, the world quits, stopSignal
// is raised, or a requested screenshot has been written; the caller then
// calls World::quit and flushes the store. When no window or no OpenGL 3.3
// context can be had, it says why on stderr and in the log and returns
// kNoWindow (the program then runs the headless demo), or returns 1 when a
// screenshot was asked for.
//
// Debug environment variables (stdout stays untouched):
//   ORBIT_CLICK="NAME@SECONDS[,NAME@SECONDS...]"  at that many real seconds,
//       puts a mouse press and release on the centre of the first shown,
//       pressable button answering to NAME into SDL's event queue (retried
//       every frame for up to ten seconds until the button is shown); the
//       clicks and ORBIT_WINDOW_EVENTS go out in their planned order, one a
//       frame, and one that goes out late moves the rest (and --after's
//       screenshot) by as much; "RateStarK" taps star K (1..5) of the rate
//       pop-up;
//   ORBIT_STATE_FILE=PATH  on exit writes a JSON object with the scene, the
//       level stage, the screens shown, whether a simulated advertisement or
//       the rate pop-up is up (and the stars chosen on it), how many bots' name tags were drawn, how many
//       interface pop-ups (the praise text) are playing, the clicks made and
//       the frame count;
//   ORBIT_HIDE_UI=1        draws the 3D view only (for looking at it);
//   ORBIT_RENDER_STATS=1   logs what was drawn and the frame's costs once a second;
//   ORBIT_RENDER_PROFILE=1 prints each drawing pass's time to stderr (slow: it
//       waits for the driver after every pass);
//   ORBIT_MSAA=N, ORBIT_TRACED_SPHERES=0|1  override the choices made for the
//       renderer found (multisampling, spheres traced on screen);
//   ORBIT_AD_SECONDS=S     makes the SDK stand-in's advertisements last S
//       real seconds (so their overlay shows).
#include <csignal>

#include "app/Options.h"

namespace engine {
class World;
}

int runWindowed(engine::World& world, const Options& options, volatile std::sig_atomic_t& stopSignal);
// What runWindowed returns when no window could be opened (never an exit code).
inline constexpr int kNoWindow = -1;

#pragma once
// The game's notifications (what C# calls an event) are the engine's handler
// lists: one class, so that a rule about adding, removing or raising during a
// raise holds for a button's click and a game notification alike. See
// platform/core/HandlerList.h.
#include "platform/core/HandlerList.h"

namespace Kelp {

template <class... Args> using Notification = engine::HandlerList<Args...>;

} // namespace Kelp

/*
 * Each wait here stores a RoutineWait record in the coroutine's promise and returns; the world
 * reads the record once a frame and decides when to resume. The record holds the frame in which
 * the wait began, so the wait cannot end in that same frame. Routine owns the coroutine frame
 * until release() hands it on.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        // The source must let go, or both destructors would destroy the same coroutine frame.
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // Nothing is thrown across parts: a routine that throws ends, with the reason logged.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::error("A routine ended with an unknown exception");
    }
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Frame, World::current().time().frameCount(), 0, {}, {}};
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    const Time& t = World::current().time();
    // At game time 10.0, 1.5 seconds give the deadline 11.5. Inside a physics step time() is the
    // step's time, so the wait counts from there.
    h.promise().wait = RoutineWait{RoutineWait::Kind::GameTime, t.frameCount(), t.time() + seconds, {}, {}};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    const Time& t = World::current().time();
    h.promise().wait =
        RoutineWait{RoutineWait::Kind::RealTime, t.frameCount(), t.realtimeSinceStartup() + seconds, {}, {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait =
        RoutineWait{RoutineWait::Kind::Until, World::current().time().frameCount(), 0, condition, {}};
}

} // namespace engine

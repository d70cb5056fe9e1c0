#pragma once
// Timed routines as C++20 coroutines. A component starts one with
//     startRoutine(MyRoutine());
// where MyRoutine returns engine::Routine and waits with
//     co_await engine::NextFrame{};          // one frame
//     co_await engine::WaitSeconds{1.5};     // 1.5 s of game time (scaled)
//     co_await engine::WaitRealSeconds{1.5}; // 1.5 s of real time
//     co_await engine::WaitUntil{[&] { return ready; }}; // tested once a frame
//     co_await someRoutineHandle;            // until that routine has ended
// A routine runs at once up to its first wait; every wait lasts at least until
// the next frame. Routines resume once a frame, after the per-frame calls.
// The routine belongs to the component that started it and stops when that
// component is disabled or destroyed.
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Component;

struct RoutineWait {
    enum class Kind { None, Frame, GameTime, RealTime, Until, Routine };
    Kind kind = Kind::None;
    long long frame = 0; // frame in which the wait began
    double deadline = 0; // seconds, game or real time
    std::function<bool()> condition;
    std::shared_ptr<struct RoutineState> other;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

struct RoutineState {
    Routine::Handle handle = nullptr;
    Component* owner = nullptr;
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
};

// What startRoutine gives back: lets the owner stop the routine or another
// routine wait for it. An empty handle means the routine did not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool isRunning() const { return state_ && !state_->finished; }
    explicit operator bool() const { return isRunning(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    void reset() { state_.reset(); }

    bool await_ready() const { return !isRunning(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0, 0, {}, state_};
    }
    void await_resume() const {}

private:
    std::shared_ptr<RoutineState> state_;
};

struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitRealSeconds {
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

} // namespace engine

// Timed routines: C++20 coroutines that a component starts and the engine resumes after each
// wait. A routine function returns Routine and waits with
//     co_await wait::seconds(1.5f);     // scaled seconds (frozen while the time scale is 0)
//     co_await wait::realSeconds(5);    // unscaled seconds
//     co_await wait::nextFrame();
//     co_await otherRoutine();          // runs another routine to its end
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace velmora {

struct RoutineTask;

struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine from another runs it at once as a child; the parent goes on when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace wait {

enum class Clock { Scaled, Real, Frame };

struct Wait {
    Clock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `s` seconds of scaled game time.
inline Wait seconds(double s) { return {Clock::Scaled, s}; }
// Waits `s` seconds of real (unscaled) time.
inline Wait realSeconds(double s) { return {Clock::Real, s}; }
// Waits until the next frame's routine pass.
inline Wait nextFrame() { return {Clock::Frame, 0.0}; }

}  // namespace wait

}  // namespace velmora

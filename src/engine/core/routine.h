#pragma once
// Timed routines as C++20 coroutines. A routine is a member coroutine of a component
// returning Routine; it waits with co_await on next_frame(), wait_seconds(t) (game time),
// wait_real(t), wait_until(predicate), or another Routine (runs it to its end first).
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/portability.h"

namespace fh {

class RoutineRunner;
struct RoutineState;

using RoutineId = std::uint64_t;

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, Child };

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // GameTime / RealTime deadline
    std::function<bool()> predicate;  // Until
    RoutineId child = 0;              // Child
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Wait pending;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another runs it as a child of the same owner until it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) { h.promise().pending = std::move(wait); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter make_wait(WaitKind kind, double seconds = 0, std::function<bool()> predicate = {}) {
    WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.until = seconds;
    a.wait.predicate = std::move(predicate);
    return a;
}

inline WaitAwaiter next_frame() { return make_wait(WaitKind::NextFrame); }
// Deadlines are taken from the clock when the routine suspends.
inline WaitAwaiter wait_seconds(float seconds) { return make_wait(WaitKind::GameTime, seconds); }
inline WaitAwaiter wait_real(float seconds) { return make_wait(WaitKind::RealTime, seconds); }
inline WaitAwaiter wait_until(std::function<bool()> predicate) {
    return make_wait(WaitKind::Until, 0, std::move(predicate));
}

}  // namespace fh

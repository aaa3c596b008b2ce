// Coroutines for behaviours: write `Coroutine Blink() { ...; co_await WaitForSeconds(0.5f); ... }`
// and start it with StartCoroutine(Blink()). They resume in the frame phase their wait belongs to.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

enum class WaitKind {
    None,          // runs on at the next resume point of this frame phase
    NextFrame,     // after the next Update
    GameSeconds,   // scaled time; frozen at time scale 0
    RealSeconds,   // the runner's clock
    FixedUpdate,   // after the next physics step
    EndOfFrame,    // after rendering
    Until,         // checked after every Update
    Child,         // another coroutine running to its end
};

class Coroutine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // `co_await Other()` runs the other coroutine to its end first.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle_;
};

namespace detail {
double GameTimeNow();
double RealTimeNow();

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) {
        auto& p = h.promise();
        p.wait = kind;
        p.predicate = std::move(predicate);
        if (kind == WaitKind::GameSeconds) p.until = GameTimeNow() + seconds;
        if (kind == WaitKind::RealSeconds) p.until = RealTimeNow() + seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForNextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter WaitForSeconds(float s) { return {WaitKind::GameSeconds, s, {}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) { return {WaitKind::RealSeconds, s, {}}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0, {}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// GCC 12 destroys a lambda written inside a co_await expression twice: name the predicate first
// (`auto ready = [..] {..}; co_await WaitUntil(ready);`) when it captures anything that owns memory.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace Engine

/*
 * Creates tweens and gives callers a handle to set them up and steer them. CreateTween fills a
 * shared state, registers it with the manager and wraps the same state in the handle, so copies of
 * a handle act on one tween. The setters need a handle that has a state and return a copy for
 * chaining. The control calls and queries also take an empty handle, and then do nothing or give
 * false, zero or null.
 */
#include "engine/tween/tween.h"

#include "engine/core/assert.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_state.h"

namespace Engine {

namespace detail {

Tween MakeTweenHandle(std::shared_ptr<TweenState> state) { return Tween(std::move(state)); }

Tween CreateTween(float duration, TweenBegin begin, Object* target) {
    ENGINE_ASSERT(duration >= 0.0f, "Tweens: the duration is negative; pass 0 to jump at once");
    auto state = std::make_shared<TweenState>();
    // Where execution gets past the assert, a negative or NaN duration becomes 0.
    state->duration = duration > 0.0f ? duration : 0.0f;
    state->begin = std::move(begin);
    if (target) {
        state->target = target;
        state->hasTarget = true;
        // SetTarget later replaces `target` alone; `driven` stays the object given here.
        state->driven = target;
        state->hasDriven = true;
    }
    // Must come before the next line, which moves the pointer out of `state`.
    TweenManager::Add(state);
    return MakeTweenHandle(std::move(state));
}

}  // namespace detail

detail::TweenState& Tween::State() const {
    ENGINE_ASSERT(state_, "Tween: the handle is empty; use the one a Tweens function returned");
    return *state_;
}

Tween Tween::SetDelay(float seconds) const {
    ENGINE_ASSERT(seconds >= 0.0f, "Tween::SetDelay: the delay is negative");
    State().delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    State().ease = ease;
    // Drops a curve set through the other overload, which for its part leaves `ease` as it was.
    State().customEase = nullptr;
    return *this;
}

Tween Tween::SetEase(EaseFunction curve) const {
    ENGINE_ASSERT(curve, "Tween::SetEase: the curve is empty; pass an Ease value for a built-in curve");
    State().customEase = std::move(curve);
    return *this;
}

Tween Tween::SetUpdate(bool realTime) const {
    State().realTime = realTime;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    ENGINE_ASSERT(count == -1 || count >= 1, "Tween::SetLoops: count is the number of cycles, at least 1, or -1 for endless");
    // Past the assert, odd counts are folded into the valid range: -5 becomes -1, 0 becomes 1, 3
    // stays 3.
    State().loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    State().loopType = type;
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    // There is one slot for each kind of callback, so a second call replaces the first.
    State().onStart = std::move(callback);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    State().onUpdate = std::move(callback);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    State().onComplete = std::move(callback);
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    State().target = target;
    // Null takes the target away and clears the flag with it.
    State().hasTarget = target != nullptr;
    return *this;
}

void Tween::Kill(bool complete) const {
    if (state_) detail::KillTween(*state_, complete);
}

void Tween::Complete() const {
    if (state_) detail::CompleteTween(*state_);
}

Tween Tween::Pause() const {
    // Only sets a flag: a running tween stays active while paused, so IsActive is true and
    // IsPlaying false.
    if (state_) state_->paused = true;
    return *this;
}

Tween Tween::Play() const {
    if (state_) state_->paused = false;
    return *this;
}

bool Tween::IsActive() const { return state_ && state_->Running(); }
// IsActive goes first because it rules out a null state before `paused` is read.
bool Tween::IsPlaying() const { return IsActive() && !state_->paused; }
float Tween::Elapsed() const { return state_ ? detail::CycleElapsed(*state_) : 0.0f; }
float Tween::Duration() const { return state_ ? state_->duration : 0.0f; }
int Tween::CompletedLoops() const { return state_ ? detail::CompletedCycles(*state_) : 0; }
Object* Tween::Target() const { return state_ ? state_->target.Get() : nullptr; }

}  // namespace Engine

// Tweens: values and transforms driven over time, with a delay, an ease, loops and callbacks.
//
// A tween is created by one of the functions in `Tweens` and runs on its own from the next tween pass of
// the frame loop (after Update and coroutines, before LateUpdate). The returned `Tween` is a shared handle:
// copy it freely, configure it right after creation, and keep it to pause, complete or kill the tween later.
//
//     Tweens::Move(transform, {0, 2, 0}, 0.4f).SetDelay(0.1f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//
// Rules:
// - Start values are read when the tween starts, after its delay, not when it is created.
// - A tween with a target (the transform for the transform shortcuts, or one given to SetTarget) stops
//   silently once that target is destroyed: no further value changes and no callbacks. A transform
//   tween given another target with SetTarget still stops when its transform goes.
// - Killing by a game object also kills the tweens whose target is one of its components (its Transform
//   included); killing by a component kills only that component's tweens. Children are not included.
// - Tweens created inside a tween callback start on the next frame. Killing any tween, or all of them,
//   from inside a callback is safe.
// - The default ease is OutQuad; time is game time (stops at time scale 0) unless SetUpdate(true).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace Engine {

class Transform;

enum class LoopType {
    Restart,      // each cycle plays from the start again
    Yoyo,         // cycles alternate forwards and backwards
    Incremental,  // each cycle continues from where the last one ended
};

enum class RotateMode {
    Shortest,   // each Euler angle takes the short way round to its target
    Beyond360,  // angles are interpolated as given, so 720 about an axis turns twice
};

class Tween;

namespace detail {
struct TweenState;
Tween MakeTweenHandle(std::shared_ptr<TweenState> state);
}  // namespace detail

class Tween {
public:
    // An empty handle: the queries answer "not active" and Kill, Complete, Pause and Play do nothing.
    Tween() = default;

    Tween SetDelay(float seconds) const;
    Tween SetEase(Ease ease) const;
    Tween SetEase(EaseFunction curve) const;
    // true: real time, which keeps running at time scale 0 (menus while the game is paused).
    Tween SetUpdate(bool realTime) const;
    // count is the number of cycles, -1 for endless; the delay is only waited once.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween OnStart(std::function<void()> callback) const;
    // After every value change, the last one included.
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;
    Tween SetTarget(Object* target) const;

    // With complete the tween first jumps to its end as Complete() does.
    void Kill(bool complete = false) const;
    // Jumps to the end (an endless loop to the end of its current cycle), then calls OnComplete.
    // A tween still waiting out its delay starts first, so OnStart runs before.
    void Complete() const;
    Tween Pause() const;
    Tween Play() const;

    // True until the tween ends or is killed, paused or not.
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played of the current cycle, delay excluded.
    float Elapsed() const;
    // Seconds of one cycle.
    float Duration() const;
    int CompletedLoops() const;
    // The target, or null if it has none or it was destroyed.
    Object* Target() const;

    bool operator==(const Tween& other) const { return state_ == other.state_; }

private:
    friend Tween detail::MakeTweenHandle(std::shared_ptr<detail::TweenState> state);
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    detail::TweenState& State() const;

    std::shared_ptr<detail::TweenState> state_;
};

// Types a value tween can drive: anything with a + (b - a) * t.
template <class T>
concept TweenValue = !std::is_arithmetic_v<T> && std::copy_constructible<T> && requires(const T& a, const T& b, float t) {
    { a + (b - a) * t } -> std::convertible_to<T>;
};

namespace detail {

// Writes the tween's value for an eased progress p (0 the start, 1 the end; may lie outside with Back, Elastic
// or Incremental loops).
using TweenApply = std::function<void(float p)>;
// Called when the tween starts: reads the start values and returns the writer.
using TweenBegin = std::function<TweenApply()>;

// target is both the kill-by target and the object the writer touches: the tween stops once it is destroyed.
Tween CreateTween(float duration, TweenBegin begin, Object* target);

template <class T>
T LerpValue(const T& from, const T& to, float p) {
    // a + (b - a) misses b by a rounding error; an ended tween must sit exactly on its target.
    if (p == 1.0f) return to;
    if (p == 0.0f) return from;
    return from + (to - from) * p;
}

}  // namespace detail

namespace Tweens {

// Transform tweens; the transform is their target. Move, MoveX/Y/Z and Rotate work in world space.
Tween Move(Transform* transform, Vector3 to, float duration);
Tween LocalMove(Transform* transform, Vector3 to, float duration);
// Only the one coordinate is driven, so MoveX and MoveY can run side by side.
Tween MoveX(Transform* transform, float to, float duration);
Tween MoveY(Transform* transform, float to, float duration);
Tween MoveZ(Transform* transform, float to, float duration);
Tween Rotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween RotateQuaternion(Transform* transform, Quaternion to, float duration);
// Local scale.
Tween Scale(Transform* transform, Vector3 to, float duration);
Tween Scale(Transform* transform, float to, float duration);

// Value tweens have no target unless SetTarget gives them one; give one when the setter touches an object.
Tween Value(float from, float to, float duration, std::function<void(float)> setter);
template <TweenValue T>
Tween Value(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> setter) {
    ENGINE_ASSERT(setter, "Tweens::Value: the setter is empty; pass the function that stores the value");
    return detail::CreateTween(
        duration,
        [from = std::move(from), to = std::move(to), setter = std::move(setter)] {
            return detail::TweenApply([from, to, setter](float p) { setter(detail::LerpValue(from, to, p)); });
        },
        nullptr);
}

// Calls callback after delay seconds of game time (SetUpdate(true) for real time).
Tween DelayedCall(float delay, std::function<void()> callback);

void KillAll(bool complete = false);
void Kill(Object* target, bool complete = false);
// Paused tweens count.
bool IsTweening(const Object* target);
int ActiveCount();

}  // namespace Tweens
}  // namespace Engine

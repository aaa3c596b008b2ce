/*
 * Builds the ready-made tweens and the calls that kill or count them by target. Each builder
 * passes CreateTween a begin function, which reads the start value when the tween starts and
 * returns a writer that stores the value for a given eased progress. Transform tweens share one
 * helper that makes the transform their target, while value tweens and delayed calls begin without
 * one. The kill and query functions go through the manager's list and compare targets there.
 */
#include <memory>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace Engine::Tweens {

namespace {

using detail::LerpValue;
using detail::TweenApply;

// The transform is the target, so the manager never calls these once it is destroyed.
Tween TransformTween(Transform* transform, float duration, detail::TweenBegin begin) {
    ENGINE_ASSERT(transform, "Tweens: the transform is null; tween a live object's transform");
    return detail::CreateTween(duration, std::move(begin), transform);
}

// Drives one world coordinate, with axis 0, 1 or 2 for x, y or z. Only that coordinate's start
// value is kept from the beginning of the tween.
Tween MoveAxis(Transform* transform, int axis, float to, float duration) {
    return TransformTween(transform, duration, [transform, axis, to] {
        float from = transform->position()[axis];
        return TweenApply([transform, axis, from, to](float p) {
            // Reads the other coordinates each time, so tweens of other axes are not undone.
            Vector3 position = transform->position();
            position[axis] = LerpValue(from, to, p);
            transform->SetPosition(position);
        });
    });
}

// Shortest mode moves the target to the equivalent angle nearest the start. From 350 to 10 the
// difference is 20, so the end becomes 370 and the angle rises through 360 instead of falling by
// 340.
Vector3 EulerTarget(Vector3 from, Vector3 to, RotateMode mode) {
    if (mode == RotateMode::Beyond360) return to;
    return {from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
            from.z + Mathf::DeltaAngle(from.z, to.z)};
}

Tween RotateEuler(Transform* transform, Vector3 toEuler, float duration, RotateMode mode, bool local) {
    return TransformTween(transform, duration, [transform, toEuler, mode, local] {
        Vector3 from = local ? transform->localEulerAngles() : transform->eulerAngles();
        Vector3 to = EulerTarget(from, toEuler, mode);
        return TweenApply([transform, from, to, local](float p) {
            // The angles are interpolated before the quaternion is built, because a quaternion
            // cannot tell 720 degrees from 0 and full turns would be lost.
            Quaternion q = Quaternion::Euler(LerpValue(from, to, p));
            if (local)
                transform->SetLocalRotation(q);
            else
                transform->SetRotation(q);
        });
    });
}

// Compares with the target set for killing, not with the object the writer touches, so a tween
// given another target is found under the new one. A tween without a living target matches
// nothing.
bool Matches(const detail::TweenState& t, const Object* target) {
    const Object* own = t.target.Get();
    if (!own) return false;
    if (own == target) return true;
    // Only a game object widens the search to its components. If a component is passed, this cast
    // gives null and just the identity test above counts.
    auto* go = dynamic_cast<const GameObject*>(target);
    auto* component = go ? dynamic_cast<const Component*>(own) : nullptr;
    return component && component->gameObject() == go;
}

}  // namespace

Tween Move(Transform* transform, Vector3 to, float duration) {
    return TransformTween(transform, duration, [transform, to] {
        Vector3 from = transform->position();
        return TweenApply([transform, from, to](float p) { transform->SetPosition(LerpValue(from, to, p)); });
    });
}

Tween LocalMove(Transform* transform, Vector3 to, float duration) {
    return TransformTween(transform, duration, [transform, to] {
        Vector3 from = transform->localPosition();
        return TweenApply([transform, from, to](float p) { transform->SetLocalPosition(LerpValue(from, to, p)); });
    });
}

Tween MoveX(Transform* transform, float to, float duration) { return MoveAxis(transform, 0, to, duration); }
Tween MoveY(Transform* transform, float to, float duration) { return MoveAxis(transform, 1, to, duration); }
Tween MoveZ(Transform* transform, float to, float duration) { return MoveAxis(transform, 2, to, duration); }

Tween Rotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode) {
    return RotateEuler(transform, toEuler, duration, mode, false);
}

Tween LocalRotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode) {
    return RotateEuler(transform, toEuler, duration, mode, true);
}

Tween RotateQuaternion(Transform* transform, Quaternion to, float duration) {
    return TransformTween(transform, duration, [transform, to] {
        Quaternion from = transform->rotation();
        return TweenApply([transform, from, to](float p) {
            // Returns the exact target at the end, free of rounding error. The unclamped slerp
            // lets eases that overshoot turn past it, with p above 1 or below 0.
            transform->SetRotation(p == 1.0f ? to : Quaternion::SlerpUnclamped(from, to, p));
        });
    });
}

Tween Scale(Transform* transform, Vector3 to, float duration) {
    return TransformTween(transform, duration, [transform, to] {
        Vector3 from = transform->localScale();
        return TweenApply([transform, from, to](float p) { transform->SetLocalScale(LerpValue(from, to, p)); });
    });
}

Tween Scale(Transform* transform, float to, float duration) { return Scale(transform, Vector3(to, to, to), duration); }

// Floats need their own overload because the TweenValue concept excludes arithmetic types.
Tween Value(float from, float to, float duration, std::function<void(float)> setter) {
    ENGINE_ASSERT(setter, "Tweens::Value: the setter is empty; pass the function that stores the value");
    return detail::CreateTween(
        duration,
        [from, to, setter = std::move(setter)] {
            return TweenApply([from, to, setter](float p) { setter(LerpValue(from, to, p)); });
        },
        nullptr);
}

// With a duration of 0 the tween reaches its end in the same step in which its delay runs out, so
// the writer is called once. For a delay of 2 nothing happens until 2 seconds have built up, then
// callback runs. Killing it with complete runs callback at once if the tween is still active; a
// plain kill drops it.
Tween DelayedCall(float delay, std::function<void()> callback) {
    ENGINE_ASSERT(callback, "Tweens::DelayedCall: the callback is empty");
    // The call is the tween's end value rather than its OnComplete, which stays free for the caller.
    return detail::CreateTween(
               0.0f, [callback = std::move(callback)] { return TweenApply([callback](float) { callback(); }); },
               nullptr)
        .SetDelay(delay);
}

// With complete set, OnComplete callbacks run during this walk, and tweens they create survive it
// because the manager walks a copy of its lists.
void KillAll(bool complete) {
    detail::TweenManager::ForEachActive([complete](detail::TweenState& t) { detail::KillTween(t, complete); });
}

void Kill(Object* target, bool complete) {
    ENGINE_ASSERT(target, "Tweens::Kill: the target is null; use KillAll to stop every tween");
    detail::TweenManager::ForEachActive([target, complete](detail::TweenState& t) {
        if (Matches(t, target)) detail::KillTween(t, complete);
    });
}

bool IsTweening(const Object* target) {
    // Null is a valid question here and simply answers false, whereas Kill asserts on it.
    if (!target) return false;
    return detail::TweenManager::AnyActive([target](const detail::TweenState& t) { return Matches(t, target); });
}

int ActiveCount() { return detail::TweenManager::ActiveCount(); }

}  // namespace Engine::Tweens

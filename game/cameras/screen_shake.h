// Positional shake of its own object, for views without a virtual camera: the object hops between random
// points near its parent, at most a quarter of the shake size per frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"

namespace Korvane {

// Run-time state of ScreenShake; a copy starts afresh.
struct ScreenShakeState {
    float shakeAmount = 0.0f;
    Engine::Vector3 targetPosition{};
};

class ScreenShake final : public Engine::Behaviour, private Engine::ResetOnCopy<ScreenShakeState> {
    ENGINE_COMPONENT(ScreenShake)
public:
    ScreenShake() = default;

    static ScreenShake* Instance() { return instance.Get(); }

    // Negative (or not a number) puts the object back at rest.
    float ShakeAmount() const { return shakeAmount; }
    void SetShakeAmount(float value) { shakeAmount = value; }

    float maxShake = 0.05f;
    Engine::AnimationCurve animationCurve;

    Engine::Vector3 TargetPosition() const { return targetPosition; }

    void Awake() override;
    void Update() override;

private:
    static inline Engine::Ref<ScreenShake> instance;
};

}  // namespace Korvane

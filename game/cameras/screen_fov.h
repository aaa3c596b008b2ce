// Field-of-view warp on a plain scene camera, for views without a virtual camera.
#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/animation_curve.h"

namespace Korvane {

// Run-time state of ScreenFOV; a copy starts afresh.
struct ScreenFOVState {
    float warpAmount = 0.0f;
    float baseFOV = 60.0f;
    float targetWarp = 0.0f;
    Engine::Ref<Engine::Camera> targetCamera;
};

class ScreenFOV final : public Engine::Behaviour, private Engine::ResetOnCopy<ScreenFOVState> {
    ENGINE_COMPONENT(ScreenFOV)
public:
    ScreenFOV() = default;

    static ScreenFOV* Instance() { return instance.Get(); }

    // Exactly 0 snaps back to the base field of view.
    float WarpAmount() const { return warpAmount; }
    void SetWarpAmount(float value) { warpAmount = value; }

    float maxWarp = 20.0f;  // degrees
    // Read over [-1, 1].
    Engine::AnimationCurve animationCurve;

    float BaseFOV() const { return baseFOV; }
    float TargetWarp() const { return targetWarp; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static inline Engine::Ref<ScreenFOV> instance;
};

}  // namespace Korvane

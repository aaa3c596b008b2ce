// Field-of-view warp on a plain scene camera, for views without a virtual camera.
#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"

namespace Korvane {

class ScreenFOV final : public Engine::Behaviour {
    ENGINE_COMPONENT(ScreenFOV)
public:
    ScreenFOV() = default;
    ScreenFOV(const ScreenFOV& other);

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

    float warpAmount = 0.0f;
    float baseFOV = 60.0f;
    float targetWarp = 0.0f;
    Engine::Ref<Engine::Camera> targetCamera;
};

}  // namespace Korvane

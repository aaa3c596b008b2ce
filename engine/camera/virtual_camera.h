// A virtual camera: a pose (following and looking at targets), a lens and noise, with a priority. The
// brain on the scene camera copies the live one (highest priority, enabled) into the scene camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/camera/camera_state.h"
#include "engine/camera/follow_body.h"
#include "engine/camera/noise_channel.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Engine {

class VirtualCamera final : public Behaviour {
    ENGINE_COMPONENT(VirtualCamera)
public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other) = default;

    // Higher wins; among equals the one enabled last.
    int priority = 10;
    // Without a follow target the camera stays where its own transform is, so code may move it.
    Ref<Transform> follow;
    // Without a look-at target the camera keeps its own transform's rotation.
    Ref<Transform> lookAt;
    LensSettings lens;
    FollowBody body;
    // Silent until its profile has octaves.
    NoiseChannel noise;
    // Offsets composed with the follow result every frame and never fed back into following, so code that
    // shapes the view is not overwritten by it: `rigOffset` in world space (how far the rig carrying the
    // camera has swung from its rest place), `effectOffset` in the binding frame (x right, y up, z along
    // the followed heading; without a follow target, the camera's own heading).
    Vector3 rigOffset;
    Vector3 effectOffset;

    // Computes this frame's state and moves the own transform to the followed pose. The brain calls it
    // for the cameras it shows; a negative deltaTime snaps without damping.
    void UpdateCameraState(Vector3 worldUp, float deltaTime);
    const CameraState& State() const { return state_; }

    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<VirtualCamera*> ActiveCameras();
    // The camera a brain shows: highest priority, the latest enabled among equals; null when none.
    static VirtualCamera* Live();

    void OnEnable() override;
    void OnDisable() override;
    void OnOriginShifted(Vector3 delta) override {
        body.Shift(delta);
        state_.rawPosition += delta;
    }

private:
    CameraState state_;
    int followId_ = 0;
    std::uint64_t enabledSequence_ = 0;
};

}  // namespace Engine

/*
 * Turns the live virtual camera's state into the scene camera's pose and lens, once per step. A
 * step first detects a change of live camera and sets up the blend, then updates the live camera,
 * mixes in the outgoing one while the blend runs, and applies the result. With no live camera the
 * scene camera keeps what it was given last.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace Engine {

// The eased curve is flat at both ends: with a time of 2 s, 0.5 s gives t = 0.25 and a weight of
// about 0.16. The early return also keeps a zero time out of the division.
float CameraBlendDefinition::Weight(float elapsed) const {
    if (style == Style::Cut || time <= 0.0f) return 1.0f;
    float t = Mathf::Clamp01(elapsed / time);
    return style == Style::Linear ? t : t * t * (3.0f - 2.0f * t);
}

bool CameraBrain::IsBlending() const { return blendTime_ > 0.0f && blendElapsed_ < blendTime_; }

void CameraBrain::LateUpdate() { ManualUpdate(Time::deltaTime()); }

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* live = VirtualCamera::Live();
    if (live != live_.Get()) {
        VirtualCamera* previous = live_.Get();
        bool blend = previous && live && defaultBlend.style != CameraBlendDefinition::Style::Cut &&
                     defaultBlend.time > 0.0f;
        outgoing_ = blend ? previous : nullptr;
        // The last applied state is the fallback source: if the outgoing camera is already
        // disabled, the blend starts from what was on screen.
        outgoingState_ = current_;
        blendElapsed_ = 0.0f;
        // Copied so that editing defaultBlend mid-blend does not bend the curve already running.
        activeBlend_ = defaultBlend;
        blendTime_ = blend ? defaultBlend.time : 0.0f;
        live_ = live;
        // A camera coming on without a blend starts from where it wants to be, not from a stale pose.
        if (live && !blend) live->UpdateCameraState(worldUp, -1.0f);
        // Raised before Apply, so a handler still reads the previous pose from CurrentState().
        if (live) cameraActivated.Raise(live, previous);
    }
    if (!live) return;

    live->UpdateCameraState(worldUp, deltaTime);
    CameraState state = live->State();
    if (IsBlending()) {
        blendElapsed_ += deltaTime;
        if (VirtualCamera* out = outgoing_.Get(); out && out->isActiveAndEnabled()) {
            out->UpdateCameraState(worldUp, deltaTime);
            outgoingState_ = out->State();
        }
        // Tested again because the clock has just advanced: the step that reaches the end uses the
        // incoming state unmixed and releases the outgoing camera.
        if (IsBlending()) state = CameraState::Lerp(outgoingState_, state, activeBlend_.Weight(blendElapsed_));
        else outgoing_ = nullptr;
    }
    Apply(state);
}

void CameraBrain::Apply(const CameraState& state) {
    current_ = state;
    transform()->SetPositionAndRotation(state.FinalPosition(), state.FinalOrientation());
    if (auto* camera = GetComponent<Camera>()) camera->SetLens(state.lens);
}

}  // namespace Engine

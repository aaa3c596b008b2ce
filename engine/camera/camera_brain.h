// Sits on the scene camera's object and, every LateUpdate, writes the live virtual camera's pose and lens
// into the scene camera, blending for a while when the live camera changes.
//
// The brain reads the virtual cameras after they have been moved, so add it after the behaviours that
// move cameras in their own LateUpdate (behaviours run in the order they were created).
#pragma once

#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"

namespace Engine {

class VirtualCamera;

struct CameraBlendDefinition {
    enum class Style { Cut, Linear, EaseInOut };
    Style style = Style::EaseInOut;
    float time = 2.0f;  // seconds of game time

    // Blend weight of the incoming camera after `elapsed` seconds.
    float Weight(float elapsed) const;
};

class CameraBrain final : public Behaviour {
    ENGINE_COMPONENT(CameraBrain)
public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain& other) = default;

    CameraBlendDefinition defaultBlend;
    Vector3 worldUp = Vector3::up();

    // Raised with (incoming, outgoing) when the live camera changes; outgoing is null on the first.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const;
    // What the scene camera was given last.
    const CameraState& CurrentState() const { return current_; }

    // One brain step; LateUpdate calls it with the frame time.
    void ManualUpdate(float deltaTime);
    void LateUpdate() override;
    void OnOriginShifted(Vector3 delta) override {
        outgoingState_.rawPosition += delta;
        current_.rawPosition += delta;
    }

private:
    void Apply(const CameraState& state);

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> outgoing_;
    CameraBlendDefinition activeBlend_;
    CameraState outgoingState_;  // kept when the outgoing camera goes away mid-blend
    float blendElapsed_ = 0.0f;
    float blendTime_ = 0.0f;
    CameraState current_;
};

}  // namespace Engine

// The camera module: scene cameras, virtual cameras that a brain turns into the scene camera's pose and
// lens, camera noise, impulses and the post-processing switch. This header is the module's whole face.
//
// A scene camera is data the renderer reads (a null renderer just keeps it); the brain on the same object
// writes it every LateUpdate from the live virtual camera, the enabled one of highest priority.
#pragma once

#include <string_view>
#include <vector>

#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in increasing depth order.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Width over height of the viewport; the renderer keeps it in step with the window.
    float aspect = 16.0f / 9.0f;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, by depth (ties in the order they were enabled).
    static std::vector<Camera*> allCameras();

    Matrix4x4 projectionMatrix() const;
    // World to view space; view space keeps the world's handedness (+z looks forward).
    Matrix4x4 worldToCameraMatrix() const;
    // x, y in [0, 1] from the bottom left, z the distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    LensSettings Lens() const { return {fieldOfView, nearClipPlane, farClipPlane}; }
    void SetLens(const LensSettings& lens);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine

#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_listener.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/post_process_layer.h"
#include "engine/camera/virtual_camera.h"

/*
 * Keeps a list of the enabled scene cameras, in the order they were enabled, and answers lookups
 * from it. Enabling appends and disabling removes, but both lookups also check the active state,
 * so being listed is not enough to be returned. The matrices are rebuilt from the public fields
 * and the transform on each call, so nothing needs refreshing after a change.
 */
#include "engine/camera/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace Engine {
namespace {

std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    // Empty references go before the list is handed out, so the loops below can dereference
    // entries without a null test.
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    return cameras;
}

}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    std::erase_if(EnabledCameras(), [this](const Ref<Camera>& c) { return c.Get() == this; });
}

Camera* Camera::main() {
    for (auto& c : EnabledCameras())
        if (c->isActiveAndEnabled() && c->CompareTag(kMainCameraTag)) return c.Get();
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& c : EnabledCameras())
        if (c->isActiveAndEnabled()) out.push_back(c.Get());
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return Matrix4x4::View(t->position(), t->rotation());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 clip = projectionMatrix().MultiplyPoint(view);
    // Clip -1..1 becomes 0..1, so a clip x of 0.5 gives 0.75. z comes from view space because the
    // projected depth is not a distance; behind the camera it is negative.
    return {(clip.x + 1.0f) * 0.5f, (clip.y + 1.0f) * 0.5f, view.z};
}

void Camera::SetLens(const LensSettings& lens) {
    fieldOfView = lens.fieldOfView;
    nearClipPlane = lens.nearClipPlane;
    farClipPlane = lens.farClipPlane;
}

}  // namespace Engine

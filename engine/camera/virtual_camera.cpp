/*
 * Chooses the live virtual camera and computes each camera's state on request. An update runs in a
 * fixed order: follow moves the own transform, offsets are added, look-at turns it, and noise and
 * impulses go into the corrections. The enabled list and the sequence counter are shared by all
 * virtual cameras.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>

#include "engine/camera/impulse_listener.h"
#include "engine/core/game_object.h"

namespace Engine {
namespace {

std::vector<Ref<VirtualCamera>>& Enabled() {
    static std::vector<Ref<VirtualCamera>> cameras;
    std::erase_if(cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    return cameras;
}

std::uint64_t& Sequence() {
    static std::uint64_t sequence = 0;
    return sequence;
}

}  // namespace

void VirtualCamera::OnEnable() {
    // A growing number, so among equal priorities the camera enabled last wins; switching one off
    // and on again brings it to the front.
    enabledSequence_ = ++Sequence();
    // The tracked point is stale after a time disabled, so the next follow snaps instead of
    // gliding over from it.
    body.Reset();
    Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<VirtualCamera>& c) { return c.Get() == this; });
}

std::vector<VirtualCamera*> VirtualCamera::ActiveCameras() {
    std::vector<VirtualCamera*> out;
    for (auto& c : Enabled())
        if (c->isActiveAndEnabled()) out.push_back(c.Get());
    return out;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : ActiveCameras())
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enabledSequence_ > best->enabledSequence_))
            best = c;
    return best;
}

void VirtualCamera::UpdateCameraState(Vector3 worldUp, float deltaTime) {
    Transform* own = transform();
    state_.lens = lens;
    // Corrections start from nothing on each update, otherwise the impulses added below would pile
    // up.
    state_.positionCorrection = Vector3::zero();
    state_.orientationCorrection = Quaternion::identity();

    Quaternion frame;
    if (Transform* target = follow.Get()) {
        // Comparing ids catches a target swapped by plain assignment to the field, which would
        // otherwise be damped across the gap.
        if (target->GetInstanceID() != followId_) {
            followId_ = target->GetInstanceID();
            body.Reset();
        }
        own->SetPosition(body.Track(target->position(), target->rotation(), worldUp, deltaTime));
        frame = body.BindingFrame(target->rotation(), worldUp);
    } else {
        followId_ = 0;
        // Taken before look-at turns the transform, so without a follow target the effect offset
        // uses the rotation left by the previous update.
        frame = body.BindingFrame(own->rotation(), worldUp);
    }
    // The own transform keeps the follow result; the offsets live in the state only.
    const Vector3 position = own->position() + rigOffset + frame * effectOffset;
    if (Transform* target = lookAt.Get()) {
        // Aimed from the offset position, so the target stays centred whatever the offsets are.
        Vector3 direction = target->position() - position;
        if (direction.SqrMagnitude() > 1e-8f) own->SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
    // Not written back to the transform: without a follow target, the offsets would be added again
    // on every update.
    state_.rawPosition = position;
    state_.rawOrientation = own->rotation();

    // A negative delta marks a snap, which gets no noise and leaves the noise clock where it was.
    if (deltaTime >= 0.0f) {
        Vector3 shake;
        Quaternion tilt;
        noise.Advance(deltaTime, shake, tilt);
        // Noise is in camera space, so it is turned into world space here; impulse displacement is
        // added as it comes.
        state_.positionCorrection = state_.rawOrientation * shake;
        state_.orientationCorrection = tilt;
    }
    if (auto* listener = GetComponent<ImpulseListener>(); listener && listener->isActiveAndEnabled())
        state_.positionCorrection += listener->Displacement(state_.rawPosition);
}

}  // namespace Engine

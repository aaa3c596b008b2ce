/*
 * Turns the car's requests into smoke, sound and a skid trail for one wheel. EmitTyreSmoke is
 * called repeatedly during a skid: each call feeds the smoke, while only the first one starts a
 * trail. EndSkidTrail closes the skid and lets the trail outlive it for a while. The skid sound
 * has its own flag and runs independently of both.
 */
#include "game/vehicle/wheel_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"

namespace Korvane {

namespace {
Engine::Ref<Engine::Transform>& DetachedParentSlot() {
    static Engine::Ref<Engine::Transform> slot;
    return slot;
}
}  // namespace

Engine::Transform* WheelController::SkidTrailsDetachedParent() {
    auto& slot = DetachedParentSlot();
    if (!slot) slot = Engine::GameObject::Create("Skid Trails - Detached")->transform();
    return slot.Get();
}

void WheelController::Start() {
    FindSmoke();
    m_AudioSource = GetComponent<Engine::AudioSource>();
    if (m_AudioSource) m_AudioSource->volume = 0.7f;
    playingAudio = false;
}

void WheelController::PlayAudio() {
    if (m_AudioSource) m_AudioSource->Play();
    // Set even when the wheel has no audio source, so the flag tells what was asked for, not what
    // is heard.
    playingAudio = true;
}

void WheelController::StopAudio() {
    if (m_AudioSource) m_AudioSource->Stop();
    playingAudio = false;
}

void WheelController::FindSmoke() {
    // Searched from the root because the emitter belongs to the whole car, not to this wheel.
    Engine::GameObject* root = transform()->root()->gameObject();
    skidParticles = root->GetComponentInChildren<Engine::ParticleSystem>(true);
    if (!skidParticles)
        Engine::Log::Warning("No particle system found on car to generate smoke particles: " + gameObject()->name());
    else
        skidParticles->Stop();
}

void WheelController::EmitTyreSmoke() {
    if (!gameObject()->activeInHierarchy() || !skidParticles) return;
    // Lowered from the wheel centre to the contact point, so the smoke rises from the road.
    skidParticles->transform()->SetPosition(transform()->position() - Engine::Vector3::up() * kContactOffset);
    // Our emitter freezes its particles while paused, so the cloud plays while fed and is stopped (not
    // paused) after the skid: the puffs drift and fade instead of hanging in the air.
    skidParticles->Play();
    skidParticles->Emit(1);
    if (skidding) return;
    // Set before the template check, so the skid counts even without a trail and the template
    // isn't looked up again until the next skid.
    skidding = true;
    if (!Engine::Resources::Exists("SkidTrail")) return;
    Engine::GameObject* trail = Engine::Instantiate(Engine::Resources::Load("SkidTrail"));
    Engine::Vector3 local = transform()->localPosition();
    // The trail hangs on the wheel's parent, so it follows the car without taking on the wheel's
    // own rotation.
    trail->transform()->SetParent(transform()->parent(), false);
    trail->transform()->SetLocalPosition({local.x, kContactOffset, local.z});
    m_SkidTrail = trail;
}

void WheelController::EndSkidTrail() {
    // Done even when this wheel isn't skidding. The emitter is shared, so this stops it for the
    // other wheels too, until one of them emits and plays it again.
    if (skidParticles) skidParticles->Stop();
    if (!skidding) return;
    skidding = false;
    if (Engine::GameObject* trail = m_SkidTrail.Get()) {
        // Taken off the car first, so the finished marks stay behind on the road during their last
        // ten seconds.
        trail->transform()->SetParent(SkidTrailsDetachedParent(), true);
        Engine::Object::Destroy(trail, 10.0f);
    }
    m_SkidTrail = nullptr;
}

}  // namespace Korvane

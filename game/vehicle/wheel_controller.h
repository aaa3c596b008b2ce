// One low-detail wheel of the player's car: tyre smoke, the wheel's skid sound and a skid trail.
// The car decides when; the wheel does what it is asked.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"

namespace Engine {
class AudioSource;
}

namespace Korvane {

class WheelController final : public Engine::Behaviour {
    ENGINE_COMPONENT(WheelController)
public:
    // The car's one smoke emitter, shared by its four wheels, found on the wheel's first frame.
    Engine::Ref<Engine::ParticleSystem> skidParticles;

    bool Skidding() const { return skidding; }
    bool PlayingAudio() const { return playingAudio; }
    bool IsPlayingEffects() const { return skidding || playingAudio; }

    void Start() override;
    void EmitTyreSmoke();
    void PlayAudio();
    void StopAudio();
    void EndSkidTrail();

    // Where finished trails wait to be removed; made on first use.
    static Engine::Transform* SkidTrailsDetachedParent();

    // Height of the tyre's contact point below the wheel centre, metres.
    static constexpr float kContactOffset = 0.11858f;

private:
    void FindSmoke();

    bool skidding = false;
    bool playingAudio = false;
    Engine::Ref<Engine::GameObject> m_SkidTrail;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
};

}  // namespace Korvane

// Particle emitters as data: their settings and whether they emit; nothing simulates or draws them.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    // Seconds a particle lives, and its speed in m/s along the emitter's forward axis at birth.
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    // Particles per second while emitting.
    float rateOverTime = 10.0f;
    bool emissionEnabled = true;
    bool playOnAwake = true;
    int maxParticles = 1000;

    bool isPlaying() const { return playing; }
    void Play() { playing = true; }
    void Stop() { playing = false; }
    // Emission continues only while the object is active in the hierarchy and the system plays.
    bool IsEmitting() const;

    void OnActiveInHierarchyChanged(bool active) override;

private:
    bool playing = false;
};

}  // namespace Engine

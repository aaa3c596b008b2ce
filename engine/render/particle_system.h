// Particle emitters. The settings are data every run keeps; the particles themselves are simulated by the
// renderer's particles pass as it draws them, so headless runs (which draw nothing) carry none.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

enum class ParticleBlend { Alpha, Additive };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color;
};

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
    // Degrees either side of forward that a particle may leave at.
    float spreadAngle = 25.0f;
    // Particles grow to this multiple of their start size by the end of their life, and fade out.
    float sizeOverLifetime = 2.0f;
    // Metres per second squared downwards (negative rises, as warm smoke does).
    float gravity = 0.0f;
    ParticleBlend blend = ParticleBlend::Alpha;

    bool isPlaying() const { return playing && !paused; }
    bool isPaused() const { return paused; }
    void Play() {
        playing = true;
        paused = false;
    }
    // Ends emission; the particles in the air live out their lives.
    void Stop() { playing = false; }
    // Freezes the particles where they are and stops emission until Play.
    void Pause() { paused = true; }
    // Removes every particle at once.
    void Clear() { particles.clear(); }
    // Births `count` particles at the emitter now, playing or not.
    void Emit(int count);
    // Emission continues only while the object is active in the hierarchy and the system plays.
    bool IsEmitting() const;

    int particleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Ages, moves and births particles over `dt` seconds; `detail` (0 to 1) thins the births.
    void Simulate(float dt, float detail = 1.0f);

    void OnActiveInHierarchyChanged(bool active) override;

private:
    void Birth(float detail);

    bool playing = false;
    bool paused = false;
    float emitDebt = 0.0f;
    uint32_t seed = 0x9E3779B9u;
    std::vector<Particle> particles;
};

}  // namespace Engine

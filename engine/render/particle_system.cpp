#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace Engine {
namespace {

// Each emitter keeps its own small generator so drawing never moves the game's seeded random numbers.
float Next(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

bool ParticleSystem::IsEmitting() const {
    const GameObject* go = gameObject();
    return playing && !paused && emissionEnabled && go && go->activeInHierarchy();
}

void ParticleSystem::OnActiveInHierarchyChanged(bool active) {
    // A pooled effect restarts each time it is taken from its pool.
    if (active && playOnAwake) Play();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Birth(1.0f);
}

void ParticleSystem::Birth(float detail) {
    if (static_cast<int>(particles.size()) >= std::max(0, maxParticles)) return;
    // Thinned emitters make fewer but larger particles, so the cloud keeps its look.
    const float thin = std::clamp(detail, 0.05f, 1.0f);
    const Transform* t = transform();
    const float yaw = (Next(seed) * 2.0f - 1.0f) * spreadAngle * Mathf::Deg2Rad;
    const float pitch = (Next(seed) * 2.0f - 1.0f) * spreadAngle * Mathf::Deg2Rad;
    const Vector3 direction =
        (t->forward() * std::cos(yaw) * std::cos(pitch) + t->right() * std::sin(yaw) + t->up() * std::sin(pitch)).Normalized();
    Particle p;
    p.position = t->position();
    p.velocity = direction * (startSpeed * (0.8f + 0.4f * Next(seed)));
    p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * Next(seed)));
    p.size = startSize / std::sqrt(thin);
    p.color = startColor;
    particles.push_back(p);
}

void ParticleSystem::Simulate(float dt, float detail) {
    if (paused || dt <= 0.0f) return;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!IsEmitting()) {
        emitDebt = 0.0f;
        return;
    }
    emitDebt += std::max(0.0f, rateOverTime) * std::clamp(detail, 0.05f, 1.0f) * dt;
    while (emitDebt >= 1.0f) {
        emitDebt -= 1.0f;
        Birth(detail);
    }
}

}  // namespace Engine

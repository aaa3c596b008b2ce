/*
 * Stamps an impulse with its place, velocity and the current game time, hands it to the shared
 * list, and shapes its strength over time.
 */
#include "engine/camera/impulse_source.h"

#include "engine/camera/impulse_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Engine {
namespace {

float SmoothStep(float u) { return u * u * (3.0f - 2.0f * u); }

}  // namespace

float ImpulseDefinition::Envelope(float elapsed) const {
    if (elapsed < 0.0f) return 0.0f;
    if (elapsed < attackTime) return SmoothStep(elapsed / attackTime);
    elapsed -= attackTime;
    if (elapsed < sustainTime) return 1.0f;
    elapsed -= sustainTime;
    if (elapsed >= decayTime) return 0.0f;
    float left = 1.0f - elapsed / decayTime;
    return left * left;
}

void ImpulseSource::GenerateImpulse(Vector3 velocity) { GenerateImpulseAt(transform()->position(), velocity); }

void ImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    // The event holds its own definition, so later edits to the source leave running impulses
    // alone.
    detail::ImpulseManager::Add({definition, position, velocity, Time::timeAsDouble()});
}

int ImpulseSource::ActiveImpulseCount() { return detail::ImpulseManager::ActiveCount(Time::timeAsDouble()); }

void ImpulseSource::ClearImpulses() { detail::ImpulseManager::Clear(); }

}  // namespace Engine

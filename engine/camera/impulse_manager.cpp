/*
 * Holds the impulses in flight in one shared list and sums their displacement at a point. Sources
 * append events; both the displacement query and the count first remove the finished ones, so
 * reading changes the list and needs the same clock that stamped the start times.
 */
#include "engine/camera/impulse_manager.h"

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/mathf.h"

namespace Engine::detail {
namespace {

std::vector<ImpulseEvent>& Events() {
    static std::vector<ImpulseEvent> events;
    // The hook is registered once, on the first access, however often the list is fetched.
    static bool hooked = false;
    if (!hooked) {
        // A reset clock would otherwise leave old impulses waiting for their start time again.
        Runtime::AddShutdownHook([] { Events().clear(); });
        hooked = true;
    }
    return events;
}

void DropFinished(double now) {
    std::erase_if(Events(), [now](const ImpulseEvent& e) {
        return now - e.startTime >= static_cast<double>(e.definition.TotalTime());
    });
}

// With a radius of 100 and a dissipation distance of 100, a listener 150 away gets 0.5 and one at
// 200 or more gets 0. A zero dissipation distance cuts off sharply at the radius instead of
// dividing by zero.
float DistanceFactor(const ImpulseDefinition& d, float distance) {
    if (distance <= d.impactRadius) return 1.0f;
    if (d.dissipationDistance <= 0.0f) return 0.0f;
    return Mathf::Clamp01(1.0f - (distance - d.impactRadius) / d.dissipationDistance);
}

}  // namespace

void ImpulseManager::Add(const ImpulseEvent& impulse) { Events().push_back(impulse); }

Vector3 ImpulseManager::DisplacementAt(Vector3 position, int channelMask, double now) {
    DropFinished(now);
    Vector3 sum;
    for (const ImpulseEvent& e : Events()) {
        if ((e.definition.channel & channelMask) == 0) continue;
        // Subtracted as doubles before narrowing, so a long game time does not cost precision.
        float elapsed = static_cast<float>(now - e.startTime);
        float strength = e.definition.Envelope(elapsed) * e.definition.amplitudeGain *
                         DistanceFactor(e.definition, Vector3::Distance(position, e.position));
        if (strength == 0.0f) continue;
        float phase = 2.0f * Mathf::PI * e.definition.signalFrequency * e.definition.frequencyGain * elapsed;
        // The cosine starts at 1, so without an attack the first displacement is the full velocity
        // vector times the strength.
        sum += e.velocity * (strength * std::cos(phase));
    }
    return sum;
}

int ImpulseManager::ActiveCount(double now) {
    DropFinished(now);
    return static_cast<int>(Events().size());
}

void ImpulseManager::Clear() { Events().clear(); }

}  // namespace Engine::detail

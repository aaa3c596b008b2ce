// The per-step half of the traffic car: distance to the player, wheel spin, following what is ahead.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "game/shared/race_state.h"
#include "game/traffic/ai_car.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

constexpr float kFarDespawn = 600.0f;
constexpr float kStandingVelocity = 0.1f;
constexpr float kWheelSpinFactor = 30.0f;
constexpr float kFollowRange = 27.0f;
// Sideways tolerance for sharing a lane. LookAhead uses it to pick up a car and Follow to keep it,
// so changing it alters both.
constexpr float kSameLaneX = 2.7f;
constexpr float kSweepLength = 12.0f;
const Engine::Vector3 kLookAheadHalfExtents{4.0f, 2.0f, 2.5f};
const Engine::Vector3 kNearerHalfExtents{4.0f, 2.0f, 5.0f};
constexpr float kRatioRange = 20.0f;
constexpr float kOtherObjectRatio = 2.5f;
constexpr float kTrafficStopDistance = 5.0f;
constexpr float kOtherFullSpeedDistance = 15.0f;
constexpr float kOtherStopDistance = 10.0f;
constexpr float kHardBrakeDistance = 7.0f;
constexpr float kHardBrakeAcceleration = 10.0f;

}  // namespace

// The distance to the player is refreshed first because AutoLaneChange waits on it. Without a
// player the last value stays and the car cannot despawn from here.
void AICar::FixedUpdate() {
    if (CarController* player = RaceState::CurrentCar()) {
        distanceToPlayer = std::fabs(transform()->position().z - player->transform()->position().z);
        if (distanceToPlayer > kFarDespawn) {
            Destroy();
            // Nothing below may run once Destroy has handed the car back to the pool.
            return;
        }
    }
    Engine::Rigidbody* body = Body.Get();
    if (!body) return;
    const Engine::Vector3 velocity = body->velocity();
    // Oncoming cars have a negative velocity along z, so they take their cruising speed back on every step.
    if (velocity.z <= kStandingVelocity && !isWaitingForForwardCar && !isDead) {
        // Undoes what Follow left behind, a target of zero or the hard-braking rate, so a car that
        // has stopped and follows nothing pulls away again.
        acceleration = defaultAcceleration;
        targetSpeed = originalSpeed * speedMultiplier;
    }
    // Headless nobody sees the wheels.
    if (!Engine::Application::isHeadless()) {
        // The magnitude has no sign, so oncoming cars roll their wheels forwards too. Magnitude 10
        // over a step of 0.02 gives 10 * 3.6 * 0.02 * 30 = 21.6.
        const float spin = velocity.Magnitude() * 3.6f * Engine::Time::deltaTime() * kWheelSpinFactor;
        for (const auto& wheel : Wheels)
            if (Engine::Transform* t = wheel.Get()) t->Rotate(Engine::Vector3::right(), spin, Engine::Space::Self);
    }

    // Two separate tests, not an else: Follow may let go of its target, and LookAhead can then
    // find the next one in the same step.
    if (isWaitingForForwardCar) Follow();
    if (!isWaitingForForwardCar) LookAhead();
}

bool AICar::SweepAhead(Engine::Vector3 halfExtents, TrafficAhead& hit) const {
    const Engine::Transform* own = transform();
    return TrafficIndex::Ahead(own->position(), own->rotation(), halfExtents, kSweepLength, 1 << kTrafficLayer,
                               collider.Get(), hit);
}

void AICar::Follow() {
    // A traffic car is measured through its AICar, anything else through the bare transform.
    Engine::Transform* target = waitingAiCar ? waitingAiCar->transform() : waitTransform.Get();
    Engine::GameObject* waitObject = waitTransform ? waitTransform->gameObject() : nullptr;
    if (target && waitObject) {
        Engine::Transform* own = transform();
        const float front = stats ? stats->distanceToFrontWheels : 0.0f;
        const Engine::Vector3 frontPoint = own->position() + own->forward() * front;
        Engine::Vector3 rearPoint = target->position();
        // The followed car's rear wheels, whichever sign its data gives the distance.
        if (AICar* ahead = waitingAiCar.Get(); ahead && ahead->Stats())
            rearPoint = rearPoint - target->forward() * std::fabs(ahead->Stats()->distanceToBackWheels);
        // Gap from front wheels to rear wheels, not between centres. With own z 100, front 2,
        // target z 114 and back -2 it is 112 - 102 = 10.
        const float d = Engine::Vector3::Distance(frontPoint, rearPoint);
        distanceToWaitingCar = d;

        if (d < kFollowRange && std::fabs(own->position().x - target->position().x) <= kSameLaneX &&
            waitObject->activeInHierarchy()) {
            // Something may have cut in between. The switch compares centre distances, and the new
            // target's own gap is measured from the next step on, as d still belongs to the old
            // one.
            if (TrafficAhead hit; SweepAhead(kNearerHalfExtents, hit) && hit.rigidbody) {
                Engine::Transform* hitTransform = hit.rigidbody->transform();
                const float hitDistance = Engine::Vector3::Distance(hitTransform->position(), own->position());
                const float waitDistance = Engine::Vector3::Distance(waitTransform->position(), own->position());
                if (hitTransform != waitTransform.Get() && hitDistance < waitDistance) {
                    waitTransform = hitTransform;
                    waitingAiCar = hit.rigidbody->GetComponent<AICar>();
                }
            }
            const bool followsTraffic = static_cast<bool>(waitingAiCar);
            // For traffic a gap of 10 gives 0.5; with an original speed of 20 and a multiplier of
            // 1.2 the target becomes 10 * 1.2 = 12.
            ratioDistance = Engine::Mathf::Clamp(d / kRatioRange * (followsTraffic ? 1.0f : kOtherObjectRatio), 0.0f, 1.0f);
            float wanted = 0.0f;
            if (followsTraffic)
                wanted = d <= kTrafficStopDistance ? 0.0f : ratioDistance * originalSpeed;
            else if (d > kOtherFullSpeedDistance)
                wanted = originalSpeed;
            else if (d >= kOtherStopDistance)
                wanted = originalSpeed * (ratioDistance > 0.5f ? ratioDistance : 1.0f);
            // The clamp comes before the multiplier, so a multiplier above 1 can lift the target
            // over originalSpeed.
            targetSpeed = Engine::Mathf::Clamp(wanted, 0.0f, originalSpeed) * speedMultiplier;
            acceleration = d <= kHardBrakeDistance ? kHardBrakeAcceleration : defaultAcceleration;
            return;
        }
    }
    // The flag and both references are cleared together, just as LookAhead sets them together.
    isWaitingForForwardCar = false;
    waitTransform = nullptr;
    waitingAiCar = nullptr;
}

void AICar::LookAhead() {
    TrafficAhead hit;
    // Only the nearest hit is considered: if a test below rejects it, nothing is followed in this
    // step.
    if (!SweepAhead(kLookAheadHalfExtents, hit) || !hit.rigidbody) return;
    AICar* other = hit.rigidbody->GetComponent<AICar>();
    if (other == this) return;
    if (other && other->OnOppositeLane != OnOppositeLane) return;
    // The swept box reaches 4 to each side, so it also meets cars in the next lane; one 3.5 away
    // sideways is dropped here.
    if (other && std::fabs(other->transform()->position().x - transform()->position().x) > kSameLaneX) return;
    // Speed does not react yet; Follow sets it on the next physics step.
    waitTransform = hit.rigidbody->transform();
    waitingAiCar = other;
    isWaitingForForwardCar = true;
}

}  // namespace Korvane

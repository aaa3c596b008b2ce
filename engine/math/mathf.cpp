/*
 * Rounds, wraps and eases scalars and angles. The integer conversions round first and then share
 * SaturatingToInt, while PingPong and the angle helpers rest on Repeat, so a change to its
 * wrapping reaches all of them. No state is held here: SmoothDamp reads and updates the caller's
 * velocity, which has to be passed back on the next step.
 */
#include "engine/math/mathf.h"

#include <climits>

namespace Engine::Mathf {
namespace {

// The limits are exact powers of two because INT_MAX itself has no float representation; the cast
// is reached only by values that fit.
int SaturatingToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace

float Round(float f) {
    // Explicit rather than nearbyint so a changed FPU rounding mode cannot alter results.
    if (std::fabs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
    return std::round(f);
}

int RoundToInt(float f) { return SaturatingToInt(Round(f)); }
int FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself ends the motion exactly, without overshoot. A negative maxDelta
    // moves away from target.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // A paused clock (deltaTime 0) leaves position and velocity as they are.
    if (deltaTime <= 0.0f) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Pade approximation of exp(-x), good for the step sizes games use.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting change shifts target closer to current, so the real one is kept for the overshoot
    // test.
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Both sides agree when the step has passed the target in the direction of travel; snapping
    // and clearing velocity prevents oscillation.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 originalTarget = target;
    // The speed limit applies to the whole vector so diagonal moves are not faster.
    Vector3 change = Vector3::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // A positive dot product means output lies beyond the target as seen from current.
    if (Vector3::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = Vector3::zero();
    }
    return output;
}

// Using floor wraps negative input upwards: Repeat(-30, 360) is 330.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// From 350 to 10, the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Steps head for current + delta, which may leave the 0 to 360 range, but arrival returns target
// as given. From 350 towards 10 with a step of 5, the result is 355.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    // The absolute floor lets 0 match 0, which the strict comparison would otherwise reject.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

}  // namespace Engine::Mathf

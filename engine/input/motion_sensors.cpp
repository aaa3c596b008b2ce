/*
 * Gives the pull of gravity on the device, from a real reading once one has arrived and otherwise
 * from a lean angle set by the keys, the stick or SetLean. Accelerometer and Gyroscope share one
 * static State but are reset separately. Update must follow the frame's key and pad update, whose
 * results it reads.
 */
#include "engine/input/motion_sensors.h"

#include <algorithm>
#include <cmath>

#include "engine/input/game_controllers.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

namespace Engine {
namespace {

struct State {
    bool hasSensor = false;
    Vector3 reading{0.0f, -1.0f, 0.0f};
    float lean = 0.0f;
    // The lean the keys and the stick asked for: only while they move it does it overwrite a held lean.
    float manualLean = 0.0f;
    bool gyroPresent = false, gyroEnabled = false;
    Quaternion attitude = Quaternion::identity();
};

State& S() {
    static State s;
    return s;
}

}  // namespace

Vector3 Accelerometer::acceleration() {
    if (S().hasSensor) return S().reading;
    const float radians = S().lean * Mathf::Deg2Rad;
    return {std::sin(radians), -std::cos(radians), 0.0f};
}

bool Accelerometer::IsEmulated() { return !S().hasSensor; }
float Accelerometer::EmulatedLean() { return S().lean; }

void Accelerometer::SetReading(Vector3 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    S().hasSensor = true;
    S().reading = g;
}

void Accelerometer::SetLean(float degrees) {
    if (std::isfinite(degrees)) S().lean = degrees;
}

void Accelerometer::Update(float realDelta) {
    State& s = S();
    const bool right = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D);
    const bool left = Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A);
    float wanted = static_cast<float>((right ? 1 : 0) - (left ? 1 : 0));
    const float stick = GameControllers::GetAxis(PadAxis::LeftX);
    // The stronger of keys and stick wins; both keys together cancel to 0 and leave the stick in
    // charge.
    if (std::fabs(stick) > std::fabs(wanted)) wanted = stick;
    // With no input and the manual lean back at 0, lean is left alone, which is what lets a
    // SetLean value hold.
    if (wanted == 0.0f && s.manualLean == 0.0f) return;
    // At 140 degrees a second a 0.1 s frame moves at most 14 degrees, so a full lean of 28 takes
    // 0.2 s. A negative delta counts as no time.
    s.manualLean = Mathf::MoveTowards(s.manualLean, wanted * maxLeanDegrees, leanDegreesPerSecond * std::max(0.0f, realDelta));
    s.lean = s.manualLean;
}

void Accelerometer::Reset() {
    State& s = S();
    s.hasSensor = false;
    s.reading = {0.0f, -1.0f, 0.0f};
    s.lean = s.manualLean = 0.0f;
}

bool Gyroscope::supported() { return S().gyroPresent; }
// The request is kept apart from the device's presence, so SetEnabled(true) called before
// SetDevice(true) still takes effect.
bool Gyroscope::enabled() { return S().gyroPresent && S().gyroEnabled; }
void Gyroscope::SetEnabled(bool on) { S().gyroEnabled = on; }
Quaternion Gyroscope::attitude() { return enabled() ? S().attitude : Quaternion::identity(); }
void Gyroscope::SetDevice(bool present) { S().gyroPresent = present; }
void Gyroscope::SetAttitude(Quaternion q) { S().attitude = q; }

void Gyroscope::Reset() {
    State& s = S();
    s.gyroPresent = s.gyroEnabled = false;
    s.attitude = Quaternion::identity();
}

}  // namespace Engine

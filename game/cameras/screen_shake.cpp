/*
 * Moves the object towards a random point and draws the next one on arrival.
 */
#include "game/cameras/screen_shake.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace Korvane {

void ScreenShake::Awake() { instance = this; }

void ScreenShake::Update() {
    Engine::Transform* own = transform();
    if (!(shakeAmount >= 0.0f)) {
        own->SetLocalPosition(Engine::Vector3::zero());
        return;
    }
    Engine::Vector3 local = own->localPosition();
    // The exact comparison works because MoveTowards returns the target itself once within one
    // step. With maxShake 0.05 a step is 0.0125, whatever the frame time.
    if (local != targetPosition) {
        own->SetLocalPosition(Engine::Vector3::MoveTowards(local, targetPosition, maxShake / 4.0f));
        return;
    }
    targetPosition = Engine::Random::Global().InsideUnitSphere() *
                     (animationCurve.Evaluate(Engine::Mathf::Clamp01(shakeAmount)) * maxShake);
}

}  // namespace Korvane

// Moves the strip: every spin travels whole strip lengths plus a random number of slices, eased by one of
// the scene's curves, and wraps round the two strip copies so the scroll never ends.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/random.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"

namespace Spinvale {

class ListAnimator final : public Engine::Behaviour {
    ENGINE_COMPONENT(ListAnimator)
public:
    static constexpr float kSpinSeconds = 2.0f;

    std::vector<Engine::AnimationCurve> animCurves;
    Engine::AnimationCurve animCurve;
    float tileSizeX = 0;
    Engine::Vector3 startPosition{};
    float newPosition = 0;
    // The spin's random source; the runner's seed makes a headless spin repeat.
    Engine::Random* random = nullptr;

    void Start() override;
    void StartSpin();
    // The distance the last spin was given, in units.
    float SpinDistance() const { return spinDistance; }

private:
    Engine::Coroutine SpinNow(float val, float animDur);
    void Place(float offset);
    float spinDistance = 0;
};

}  // namespace Spinvale

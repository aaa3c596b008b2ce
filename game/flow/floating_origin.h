// Keeps the race near the origin. Floats lose a centimetre of precision by 130 km and a decimetre by
// 1,000 km, which shakes the physics and starves the traffic; so once the player's car is `shiftDistance`
// metres along the road, the whole world moves back at a segment boundary: the oldest road segment then
// starts at z = 0.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class FloatingOrigin final : public Engine::Behaviour {
    ENGINE_COMPONENT(FloatingOrigin)
public:
    // Scene-set: the car's z that triggers a shift.
    float shiftDistance = 2000.0f;

    // Shifts since the race scene was built (the run report's "originShifts").
    static int ShiftCount() { return shiftCount; }

    void Awake() override { shiftCount = 0; }
    // After the frame's physics steps, before the camera follows in LateUpdate.
    void Update() override;

private:
    static inline int shiftCount = 0;
};

}  // namespace Korvane

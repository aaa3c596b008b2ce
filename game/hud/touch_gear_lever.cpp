#include "game/hud/touch_gear_lever.h"

#include <cmath>

#include "game/hud/gameplay_input.h"
#include "game/vehicle/gear_changer.h"

namespace Korvane {

void TouchGearLever::OnBeginDrag(Engine::PointerEventData& /*data*/) {
    travelled = 0.0f;
    shifted = false;
}

void TouchGearLever::OnDrag(Engine::PointerEventData& data) {
    travelled += data.canvasDelta.y;
    GameplayInput* input = GameplayInput::Instance();
    // One shift a flick: a long drag is not a run of shifts.
    if (shifted || std::fabs(travelled) < shiftTravel || !input || !changer) return;
    shifted = true;
    input->StepGear(*changer, travelled > 0.0f ? 1 : -1);
}

void TouchGearLever::OnEndDrag(Engine::PointerEventData& /*data*/) {
    travelled = 0.0f;
    shifted = false;
}

}  // namespace Korvane

// The tilt layout's gear changer is a lever: a flick up or down the slot shifts one gear, as a tap on its
// upper or lower half does.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace Korvane {

class GearChanger;

class TouchGearLever final : public Engine::Behaviour, public Engine::IDragHandler {
    ENGINE_COMPONENT(TouchGearLever)
public:
    // Canvas units of travel along the slot that make a shift.
    float shiftTravel = 70.0f;
    Engine::Ref<GearChanger> changer;

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    float travelled = 0.0f;
    bool shifted = false;
};

}  // namespace Korvane

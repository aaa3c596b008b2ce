// A label and the group that fades it: the template of the floating labels.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Korvane {

class TextWidget final : public Engine::Behaviour {
    ENGINE_COMPONENT(TextWidget)
public:
    Engine::Ref<Engine::Text> Label;
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;
};

}  // namespace Korvane

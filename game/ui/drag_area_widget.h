// A UI element that passes on the drags that land on it: the garage turns its camera with them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"

namespace Korvane {

class DragAreaWidget final : public Engine::Behaviour, public Engine::IDragHandler {
    ENGINE_COMPONENT(DragAreaWidget)
public:
    DragAreaWidget() = default;
    DragAreaWidget(const DragAreaWidget& other) = default;

    Engine::Event<const Engine::PointerEventData&> OnBeginDragging;
    Engine::Event<const Engine::PointerEventData&> OnDragging;
    Engine::Event<const Engine::PointerEventData&> OnEndDragging;

    void OnBeginDrag(Engine::PointerEventData& data) override { OnBeginDragging.Raise(data); }
    void OnDrag(Engine::PointerEventData& data) override { OnDragging.Raise(data); }
    void OnEndDrag(Engine::PointerEventData& data) override { OnEndDragging.Raise(data); }
};

}  // namespace Korvane

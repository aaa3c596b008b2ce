// The garage camera: the showroom view until the player drags over the car, then an orbit that the drag
// turns, back to the showroom view 4 s after the last drag. The mouse wheel zooms the orbit; a pad's left
// stick turns it as a drag does.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class OrbitCamera;
class VirtualCamera;
}  // namespace Engine

namespace Korvane {

class DragAreaWidget;

class MenuCameraController final : public Engine::Behaviour {
    ENGINE_COMPONENT(MenuCameraController)
public:
    MenuCameraController() = default;
    MenuCameraController(const MenuCameraController& other) = default;

    static constexpr float Sensitivity = 0.1f;
    static constexpr float DragDelayDuration = 4.0f;
    // Share of the orbit's zoom range one wheel notch moves.
    static constexpr float ZoomPerNotch = 0.08f;
    // A pad's left stick pushed all the way turns the orbit as a drag of this many pixels a second would.
    static constexpr float StickPixelsPerSecond = 900.0f;

    Engine::Ref<Engine::VirtualCamera> carPreviewCamera;
    Engine::Ref<Engine::OrbitCamera> carDetailPreviewCamera;
    Engine::Ref<DragAreaWidget> dragAreaWidget;

    void SetDetailPreview(bool isDetail = true);
    bool IsDetailPreview() const;

    void OnBeginDragging(const Engine::PointerEventData& data);
    void OnDragging(const Engine::PointerEventData& data);
    void OnEndDragging(const Engine::PointerEventData& data);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool _isDragDelay = false;
    float _dragDelayElapsedTime = 0.0f;
    Engine::Subscription begin, drag, end;
};

}  // namespace Korvane

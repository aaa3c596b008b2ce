/*
 * Switches the menu between a fixed preview camera and an orbit camera the player turns, and
 * returns to the preview after a quiet spell. Wheel and stick input enter detail view through the
 * same handler as a drag. The handlers arm, clear or restart a delay held in _isDragDelay and
 * _dragDelayElapsedTime, and Update counts it down.
 */
#include "game/cameras/menu_camera_controller.h"

#include "engine/camera/orbit_camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/game_controllers.h"
#include "engine/input/input.h"
#include "game/ui/drag_area_widget.h"

namespace Korvane {

void MenuCameraController::SetDetailPreview(bool isDetail) {
    if (auto* preview = carPreviewCamera.Get()) preview->SetEnabled(!isDetail);
    // The orbit camera's object is switched as a whole, and its active flag is the only record of
    // the mode, which IsDetailPreview reads back.
    if (auto* orbit = carDetailPreviewCamera.Get()) orbit->gameObject()->SetActive(isDetail);
}

bool MenuCameraController::IsDetailPreview() const {
    const auto* orbit = carDetailPreviewCamera.Get();
    return orbit && orbit->gameObject()->activeSelf();
}

void MenuCameraController::OnEnable() {
    SetDetailPreview(false);
    if (auto* area = dragAreaWidget.Get()) {
        begin = area->OnBeginDragging.Listen([this](const Engine::PointerEventData& d) { OnBeginDragging(d); });
        drag = area->OnDragging.Listen([this](const Engine::PointerEventData& d) { OnDragging(d); });
        end = area->OnEndDragging.Listen([this](const Engine::PointerEventData& d) { OnEndDragging(d); });
    }
}

void MenuCameraController::OnDisable() {
    begin.Reset();
    drag.Reset();
    end.Reset();
}

void MenuCameraController::OnBeginDragging(const Engine::PointerEventData&) {
    // A new drag holds off the return to the preview until it ends.
    _isDragDelay = false;
    auto* orbit = carDetailPreviewCamera.Get();
    auto* preview = carPreviewCamera.Get();
    // Starts from where the showroom camera stands, so the switch does not jump.
    if (orbit && preview && !IsDetailPreview()) {
        orbit->transform()->SetPosition(preview->transform()->position());
        orbit->AimFrom(preview->transform()->position());
    }
    SetDetailPreview(true);
}

void MenuCameraController::OnDragging(const Engine::PointerEventData& data) {
    if (auto* orbit = carDetailPreviewCamera.Get()) {
        // The vertical axis moves a hundredth as far: 100 pixels add 100 times Sensitivity here
        // but change the vertical axis by Sensitivity itself.
        orbit->horizontalAxis += data.delta.x * Sensitivity;
        // Window pixels grow downwards; dragging up lifts the camera.
        orbit->SetVerticalAxis(orbit->verticalAxis - data.delta.y * Sensitivity * 0.01f);
    }
    _dragDelayElapsedTime = 0.0f;
}

void MenuCameraController::OnEndDragging(const Engine::PointerEventData&) { _isDragDelay = true; }

void MenuCameraController::Update() {
    if (const float notches = Engine::Input::mouseScrollDelta(); notches != 0.0f)
        if (auto* orbit = carDetailPreviewCamera.Get()) {
            if (!IsDetailPreview()) OnBeginDragging({});
            // A notch is a share of the zoom range: with a range of 8 and a share of 0.1 it
            // changes the zoom by 0.8.
            orbit->SetZoom(orbit->zoom - notches * ZoomPerNotch * (orbit->maxZoom - orbit->minZoom));
            _dragDelayElapsedTime = 0.0f;
            // Set after OnBeginDragging, which clears it. The wheel has no end event, so each
            // notch arms the delay itself.
            _isDragDelay = true;
        }
    const Engine::Vector2 stick{Engine::GameControllers::GetAxis(Engine::PadAxis::LeftX),
                                Engine::GameControllers::GetAxis(Engine::PadAxis::LeftY)};
    if (stick.x != 0.0f || stick.y != 0.0f) {
        if (!IsDetailPreview()) OnBeginDragging({});
        Engine::PointerEventData turn;
        // Both grow the same way: right and down, as window pixels and stick travel do.
        turn.delta = stick * (StickPixelsPerSecond * Engine::Time::unscaledDeltaTime());
        OnDragging(turn);
        _isDragDelay = true;
        // While the stick is held the delay does not count.
        return;
    }
    if (!_isDragDelay) return;
    _dragDelayElapsedTime += Engine::Time::deltaTime();
    if (_dragDelayElapsedTime >= DragDelayDuration) {
        _dragDelayElapsedTime = 0.0f;
        _isDragDelay = false;
        SetDetailPreview(false);
    }
}

}  // namespace Korvane

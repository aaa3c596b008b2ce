// What a touch tells the UI element it lands on. A component takes an event by also deriving from the
// handler interface; the event goes to the nearest object, from the touched graphic up, that takes it.
#pragma once

#include "engine/math/vector.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    // Window pixels from the top-left, and the move since the last event.
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    // The same in the canvas's units (y up), for elements that move with the finger.
    Vector2 canvasPosition{};
    Vector2 canvasDelta{};
    bool dragging = false;
    // Whether the release may still count as a click (no drag has taken the touch).
    bool eligibleForClick = true;
    // The object that took the press, once one has.
    GameObject* pointerPress = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& /*data*/) {}
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData& /*data*/) {}
};

}  // namespace Engine

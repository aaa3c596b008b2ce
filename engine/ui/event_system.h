// Turns this frame's touches into pointer events on UI elements: down, up and click on the element under
// the finger, and begin-drag, drag and end-drag once a finger has moved past the drag threshold. Every
// finger is its own pointer, so two thumbs hold two pedals.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem {
public:
    // Window pixels a finger must move before a drag starts and the press stops counting as a click.
    static inline float dragThreshold = 10.0f;

    // Call once a frame, after Input::BeginFrame.
    static void Process();
    // The top-most graphic that takes touches at a window pixel: the highest sorting order first, and on
    // one canvas the one drawn last.
    static RaycastResult Raycast(Vector2 screenPixel);
    // Graphics of screen canvases (or of the canvases of another mode) in drawing order, lowest first.
    static std::vector<Graphic*> DrawOrder(RenderMode mode = RenderMode::ScreenSpaceOverlay);
    // Forgets every touch in progress (a scene change, tests).
    static void Reset();
};

// The nearest object from `start` up that has a component of handler type T, and that component.
template <class T>
T* FindHandler(GameObject* start, GameObject** owner = nullptr);

}  // namespace Engine

#include "engine/ui/event_system_inl.h"

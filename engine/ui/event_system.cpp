/*
 * Keeps one press record per finger in a static map and carries it through down, move and up as
 * touches arrive. Down raycasts the overlay canvases, looks for handlers from the hit graphic
 * upward and stores the objects found. Later events go to those stored objects, not to whatever
 * lies under the finger by then. Raycast and DrawOrder collect graphics by the same hierarchy
 * walk, so on one canvas the graphic listed last is hit first.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine {
namespace {

struct Press {
    PointerEventData data;
    Ref<GameObject> pressed;  // took the down (or, without a down handler, the click)
    Ref<GameObject> dragged;  // took the drag, once it began
    Ref<GameObject> dragCandidate;
    // Canvas units are those of the canvas the finger went down on, wherever it moves.
    Ref<Canvas> canvas;
};

std::map<int, Press>& Presses() {
    static std::map<int, Press> presses;
    return presses;
}

// Appends an object's own graphics before those of its children, which puts a parent beneath its
// children in the list. An inactive object drops its whole subtree.
void CollectGraphics(GameObject& go, std::vector<Graphic*>& out) {
    if (!go.activeSelf()) return;
    for (const auto& component : go.components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->isActiveAndEnabled()) out.push_back(graphic);
    for (const auto& child : go.children()) {
        // A nested canvas draws on its own order.
        if (child->GetComponent<Canvas>()) continue;
        CollectGraphics(*child, out);
    }
}

std::vector<Graphic*> CanvasGraphics(Canvas& canvas) {
    std::vector<Graphic*> out;
    CollectGraphics(*canvas.gameObject(), out);
    return out;
}

Vector2 CanvasPoint(const Canvas* canvas, Vector2 pixel) { return canvas ? canvas->ScreenToCanvas(pixel) : pixel; }

GameObject* Start(const RaycastResult& hit) { return hit.graphic ? hit.graphic->gameObject() : nullptr; }

void Down(const Touch& touch) {
    Press press;
    press.data.pointerId = touch.fingerId;
    press.data.position = press.data.pressPosition = touch.position;
    const RaycastResult hit = EventSystem::Raycast(touch.position);
    press.data.canvasPosition = CanvasPoint(hit.canvas, touch.position);
    press.canvas = hit.canvas;
    GameObject* start = Start(hit);
    GameObject* owner = nullptr;
    // The nearest down handler owns the press; a click handler is looked up as owner only when
    // there is none.
    if (auto* down = FindHandler<IPointerDownHandler>(start, &owner)) {
        press.data.pointerPress = owner;
        press.pressed = owner;
        down->OnPointerDown(press.data);
    } else if (FindHandler<IPointerClickHandler>(start, &owner)) {
        press.pressed = owner;
        press.data.pointerPress = owner;
    }
    // Searched apart from the press owner, so a touch on a button inside a scroll view can press
    // the button and still have the scroll view as its drag candidate.
    if (FindHandler<IDragHandler>(start, &owner)) press.dragCandidate = owner;
    // Stored after the down handler ran, so what it changed in the event data is kept. An old
    // record under the same finger id is replaced.
    Presses()[touch.fingerId] = press;
}

void Move(const Touch& touch, Press& press) {
    const Vector2 canvasNow = CanvasPoint(press.canvas.Get(), touch.position);
    // Both deltas need the previous positions, so they are taken before the positions are
    // overwritten.
    press.data.delta = touch.position - press.data.position;
    press.data.canvasDelta = canvasNow - press.data.canvasPosition;
    press.data.position = touch.position;
    press.data.canvasPosition = canvasNow;
    if (press.data.delta == Vector2{}) return;

    GameObject* candidate = press.dragCandidate.Get();
    // Measured in a straight line from where the finger went down, not along its path: with a
    // threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
    if (!press.data.dragging && candidate &&
        (touch.position - press.data.pressPosition).Magnitude() >= EventSystem::dragThreshold) {
        press.data.dragging = true;
        press.data.eligibleForClick = false;
        press.dragged = candidate;
        if (auto* drag = FindHandler<IDragHandler>(candidate)) drag->OnBeginDrag(press.data);
    }
    // The move that begins a drag also delivers its first OnDrag, carrying only that move's delta
    // and not the whole distance from the press.
    if (press.data.dragging)
        if (GameObject* dragged = press.dragged.Get())
            if (auto* drag = FindHandler<IDragHandler>(dragged)) drag->OnDrag(press.data);
}

void Up(const Touch& touch, Press& press) {
    GameObject* pressed = press.pressed.Get();
    if (pressed)
        if (auto* up = FindHandler<IPointerUpHandler>(pressed)) up->OnPointerUp(press.data);
    // A fresh raycast at the release point: the click is raised only if the nearest click handler
    // there sits on the object that was pressed, so sliding off a button cancels its click.
    GameObject* clickOwner = nullptr;
    FindHandler<IPointerClickHandler>(Start(EventSystem::Raycast(touch.position)), &clickOwner);
    if (pressed && clickOwner == pressed && press.data.eligibleForClick)
        if (auto* click = FindHandler<IPointerClickHandler>(pressed)) click->OnPointerClick(press.data);
    if (press.data.dragging)
        if (GameObject* dragged = press.dragged.Get())
            if (auto* drag = FindHandler<IDragHandler>(dragged)) drag->OnEndDrag(press.data);
}

}  // namespace

std::vector<Graphic*> EventSystem::DrawOrder(RenderMode mode) {
    std::vector<Graphic*> out;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->renderMode != mode) continue;
        for (Graphic* g : CanvasGraphics(*canvas)) out.push_back(g);
    }
    return out;
}

RaycastResult EventSystem::Raycast(Vector2 pixel) {
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // Canvases and their graphics are both walked backwards, so the first hit is the top-most one
    // and the search can stop there.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        const Vector2 point = canvas->ScreenToCanvas(pixel);
        std::vector<Graphic*> graphics = CanvasGraphics(*canvas);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->Raycast(point)) return {*g, canvas};
    }
    return {};
}

void EventSystem::Process() {
    auto& presses = Presses();
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Began) {
            Down(touch);
            continue;
        }
        auto it = presses.find(touch.fingerId);
        // A finger without a record, for example one still down after Reset, is ignored until it
        // begins a new touch.
        if (it == presses.end()) continue;
        // Runs for the final phase too, so the release position reaches the drag handler before Up
        // ends the press.
        Move(touch, it->second);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            Up(touch, it->second);
            presses.erase(it);
        }
    }
}

void EventSystem::Reset() { Presses().clear(); }

}  // namespace Engine

// Toasts that slide down from the top of the screen, stack, and leave after a few seconds of real time or
// when tapped. One per application; it survives scene loads and clears its toasts when the active scene
// changes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Korvane {

class NotificationsController final : public Engine::Behaviour {
    ENGINE_COMPONENT(NotificationsController)
public:
    struct Toast {
        std::string message;
        bool invertColors = false;
        float time = 0.0f;   // seconds of real time it stays once in
        float age = 0.0f;    // seconds of real time since it started sliding in, or out when leaving
        bool leaving = false;
        // The toast on screen; empty without a canvas and a template.
        Engine::Ref<Engine::RectTransform> view;
    };
    static constexpr float kSlideTime = 0.5f, kCloseUpTime = 0.2f, kHiddenHeight = 50.0f;

    static NotificationsController* Instance() { return instance.Get(); }

    // The UI parent of the toasts, and the toast copied for each: inactive, with a Button and a Text
    // somewhere among its children (scene-set).
    Engine::Ref<Engine::RectTransform> canvas;
    Engine::Ref<Engine::GameObject> basicNotification;
    float offset = 0.0f;
    float spacing = 20.0f;

    void Spawn(const std::string& message, bool invertColors = false, float time = 3.0f);
    // Slides the toast shown by `view` out, then drops it; a toast already leaving is left alone.
    void RemoveNotification(Engine::GameObject* view);
    // What the player reads when progress could not be saved.
    static std::string SaveFailedMessage(const std::string& reason) { return "Progress could not be saved: " + reason; }
    // Live toasts, oldest (top) first; a leaving one stays until it is out of sight.
    const std::vector<Toast>& Notifications() const { return notifications; }
    int NotificationsCount() const { return notificationsCount; }
    // Anchored height of toast slot k.
    float SlotHeight(int k) const { return -50.0f - offset - (spacing + 50.0f) * static_cast<float>(k); }
    // Every image and text of the toast in its opposite colour, opaque.
    static void InvertTheme(Engine::GameObject* view);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static inline Engine::Ref<NotificationsController> instance;
    void ShowSaveFailed(const std::string& reason);
    void Leave(Toast& toast, bool easeInOut);
    void DestroyData(size_t index);
    void SlideTo(Toast& toast, float height, float duration, bool easeIn);

    std::vector<Toast> notifications;
    int notificationsCount = 0;
    Engine::Subscription sceneChangedSubscription;
    // The car's 0-100 km/h runs, shown as a toast.
    Engine::Subscription zeroTo100Subscription;
    Engine::Subscription saveFailedSubscription;
};

}  // namespace Korvane

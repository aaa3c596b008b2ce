// Toasts that slide down from the top of the screen, stack, and leave after a few seconds of real time.
// One per application; it survives scene loads and clears its toasts when the active scene changes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Korvane {

class NotificationsController final : public Engine::Behaviour {
    ENGINE_COMPONENT(NotificationsController)
public:
    struct Toast {
        std::string message;
        bool invertColors = false;
        float timeLeft = 0.0f;  // seconds of real time
    };

    static NotificationsController* Instance() { return instance.Get(); }

    float offset = 0.0f;
    float spacing = 20.0f;

    void Spawn(const std::string& message, bool invertColors = false, float time = 3.0f);
    // What the player reads when progress could not be saved.
    static std::string SaveFailedMessage(const std::string& reason) { return "Progress could not be saved: " + reason; }
    // Live toasts, oldest (top) first.
    const std::vector<Toast>& Notifications() const { return notifications; }
    // Anchored height of toast slot k.
    float SlotHeight(int k) const { return -50.0f - offset - (spacing + 50.0f) * static_cast<float>(k); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<NotificationsController> instance;
    void ShowSaveFailed(const std::string& reason);

    std::vector<Toast> notifications;
    int sceneChangedToken = 0;
    int saveFailedToken = 0;
};

}  // namespace Korvane

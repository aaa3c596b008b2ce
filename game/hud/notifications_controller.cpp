#include "game/hud/notifications_controller.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace Korvane {

void NotificationsController::Awake() { instance = this; }

void NotificationsController::Start() {
    sceneChangedToken =
        Engine::SceneManager::activeSceneChanged().Subscribe([this](Engine::Scene*, Engine::Scene*) { notifications.clear(); });
}

void NotificationsController::OnDestroy() {
    if (sceneChangedToken) Engine::SceneManager::activeSceneChanged().Unsubscribe(sceneChangedToken);
}

void NotificationsController::Spawn(const std::string& message, bool invertColors, float time) {
    notifications.push_back({message, invertColors, time});
}

void NotificationsController::Update() {
    float dt = Engine::Time::unscaledDeltaTime();
    for (auto& t : notifications) t.timeLeft -= dt;
    std::erase_if(notifications, [](const Toast& t) { return t.timeLeft <= 0.0f; });
}

}  // namespace Korvane

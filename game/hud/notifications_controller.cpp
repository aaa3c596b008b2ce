#include "game/hud/notifications_controller.h"

#include "engine/core/format.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

void NotificationsController::Awake() {
    instance = this;
    zeroTo100Subscription = CarController::OnZeroTo100.Listen([this](float seconds) {
        if (Instance() == this)
            Spawn("Zero to 100 in <color=#00FFFF>" + Engine::Format(seconds, "0.0") + "</color> seconds!", false, 3.0f);
    });
}

void NotificationsController::Start() {
    sceneChangedSubscription =
        Engine::SceneManager::activeSceneChanged().Listen([this](Engine::Scene*, Engine::Scene*) { notifications.clear(); });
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

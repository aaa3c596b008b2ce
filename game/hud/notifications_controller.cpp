#include "game/hud/notifications_controller.h"

#include "engine/core/format.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

void NotificationsController::Awake() {
    instance = this;
    zeroTo100Subscription = CarController::OnZeroTo100.Listen([this](float seconds) {
        if (Instance() == this)
            Spawn("Zero to 100 in <color=#00FFFF>" + Engine::Format(seconds, "0.0") + "</color> seconds!", false, 3.0f);
    });
    // From creation on, so the saves of the profile's start-up are heard too.
    saveFailedSubscription = UserData::SaveFailed.Listen([this](const std::string& reason) { ShowSaveFailed(reason); });
}

void NotificationsController::Start() {
    sceneChangedSubscription = Engine::SceneManager::activeSceneChanged().Listen([this](Engine::Scene*, Engine::Scene*) {
        notifications.clear();
        // Progress still unsaved is not news the next screen may drop.
        if (!UserData::LastSaveError().empty()) ShowSaveFailed(UserData::LastSaveError());
    });
}

// Several saves in a row fail alike (start-up saves a few times): one toast, shown anew, says it.
void NotificationsController::ShowSaveFailed(const std::string& reason) {
    const std::string message = SaveFailedMessage(reason);
    constexpr float kSeconds = 6.0f;
    for (auto& toast : notifications)
        if (toast.message == message) {
            toast.timeLeft = kSeconds;
            return;
        }
    Spawn(message, true, kSeconds);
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

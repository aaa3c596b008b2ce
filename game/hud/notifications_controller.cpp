#include "game/hud/notifications_controller.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/profile/user_data.h"

namespace Korvane {

void NotificationsController::Awake() {
    instance = this;
    // From creation on, so the saves of the profile's start-up are heard too.
    saveFailedToken = UserData::SaveFailed.Subscribe([this](const std::string& reason) { ShowSaveFailed(reason); });
}

void NotificationsController::Start() {
    sceneChangedToken = Engine::SceneManager::activeSceneChanged().Subscribe([this](Engine::Scene*, Engine::Scene*) {
        notifications.clear();
        // Progress still unsaved is not news the next screen may drop.
        if (!UserData::LastSaveError().empty()) ShowSaveFailed(UserData::LastSaveError());
    });
}

void NotificationsController::OnDestroy() {
    if (sceneChangedToken) Engine::SceneManager::activeSceneChanged().Unsubscribe(sceneChangedToken);
    if (saveFailedToken) UserData::SaveFailed.Unsubscribe(saveFailedToken);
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

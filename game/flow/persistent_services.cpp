#include "game/flow/persistent_services.h"

#include "engine/core/game_object.h"
#include "game/hud/notifications_controller.h"
#include "game/services/game_services_controller.h"
#include "game/audio/music_controller.h"
#include "game/audio/sound_effects.h"

namespace Korvane {

void CreatePersistentServices() {
    Engine::GameObject* holder = nullptr;
    auto object = [&holder]() {
        if (!holder) {
            holder = Engine::GameObject::Create("Persistent Services");
            Engine::GameObject::DontDestroyOnLoad(holder);
        }
        return holder;
    };
    if (!SoundEffects::Instance()) object()->AddComponent<SoundEffects>();
    if (!MusicController::Instance()) object()->AddComponent<MusicController>();
    if (!NotificationsController::Instance()) object()->AddComponent<NotificationsController>();
    if (!GameServicesController::Instance()) object()->AddComponent<GameServicesController>()->Initialize();
}

}  // namespace Korvane

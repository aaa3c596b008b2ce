#include "game/flow/persistent_services.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/content/assets_folder.h"
#include "game/content/music_content.h"
#include "game/content/sound_content.h"
#include "game/hud/notifications_controller.h"
#include "game/services/ads_controller.h"
#include "game/services/game_services_controller.h"
#include "game/ui/sponsor_card.h"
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
    if (!SoundEffects::Instance()) object()->AddComponent<SoundEffects>()->audioClips = EffectClips();
    if (!MusicController::Instance()) {
        auto* music = object()->AddComponent<MusicController>();
        music->musicClips = MusicList();
        music->loadSongs = !Engine::Application::isHeadless();
    }
    if (!NotificationsController::Instance()) object()->AddComponent<NotificationsController>();
    if (!GameServicesController::Instance()) object()->AddComponent<GameServicesController>()->Initialize();
    if (!AdsController::Instance()) {
        nlohmann::json services;
        LoadAssetJson("services.json", services);
        object()->AddComponent<SponsorCardPresenter>();
        object()->AddComponent<AdsController>()->Initialize(ReadRewardedVideoSettings(services));
    }
}

}  // namespace Korvane

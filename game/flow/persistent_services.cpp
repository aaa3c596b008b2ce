/*
 * Creates the helpers that outlive scene loads, each only when its Instance is missing, so calling
 * CreatePersistentServices again does not double them. Settings come from services.json, and the
 * sign-in answers in them can be replaced by signInOverride. That override is read once, as the
 * game service is made, so SetSignInOverride has to be called before then. The callbacks set here
 * look up the toast and ad controllers at each call instead of holding pointers to them.
 */
#include "game/flow/persistent_services.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/audio/music_controller.h"
#include "game/audio/sound_effects.h"
#include "game/content/assets_folder.h"
#include "game/content/music_content.h"
#include "game/content/sound_content.h"
#include "game/flow/loading_controller.h"
#include "game/hud/notifications_controller.h"
#include "game/hud/notifications_view.h"
#include "game/prizewheel/watch_video_spin_wheel.h"
#include "game/services/ads_controller.h"
#include "game/services/game_services_controller.h"
#include "game/ui/sponsor_card.h"

namespace Korvane {
namespace {

std::string signInOverride;

GameServiceSettings ServiceSettings() {
    nlohmann::json services;
    // The is_object check comes before value(), which throws on JSON of another type. A file that
    // fails to load or holds no object gives the parser a null value.
    GameServiceSettings settings =
        ParseGameServiceSettings(LoadAssetJson("services.json", services) && services.is_object() ? services.value("gameService", nlohmann::json())
                                                                                                  : nlohmann::json());
    // Clearing both answers stands for a sign-in that never replies. A recognised status name
    // replaces both the first answer and the retry's, and a name that does not parse leaves the
    // designer data as it was.
    if (signInOverride == kNeverAnswers) {
        settings.signIn.reset();
        settings.retrySignIn.reset();
    } else if (auto status = ParseSignInStatus(signInOverride)) {
        settings.signIn = settings.retrySignIn = status;
    }
    return settings;
}

}  // namespace

void SetSignInOverride(std::string status) { signInOverride = std::move(status); }

void CreatePersistentServices() {
    Engine::GameObject* holder = nullptr;
    // Makes the holder on first use, so a call that finds every service in place leaves no empty
    // object behind.
    auto object = [&holder]() {
        if (!holder) {
            holder = Engine::GameObject::Create("Persistent Services");
            Engine::GameObject::DontDestroyOnLoad(holder);
        }
        return holder;
    };
    LoadingController::CreatePersistent();
    if (!SoundEffects::Instance()) object()->AddComponent<SoundEffects>()->audioClips = EffectClips();
    if (!MusicController::Instance()) {
        auto* music = object()->AddComponent<MusicController>();
        music->musicClips = MusicList();
        // Headless runs do not load the songs.
        music->loadSongs = !Engine::Application::isHeadless();
    }
    if (!NotificationsController::Instance()) BuildNotificationsView(*object()->AddComponent<NotificationsController>());
    if (!GameServicesController::Instance()) {
        auto* services = object()->AddComponent<GameServicesController>();
        // Settings and notify are filled in before Initialize, which may already need them.
        services->settings = ServiceSettings();
        services->notify = [](const std::string& message, bool inverted, float seconds) {
            if (auto* toasts = NotificationsController::Instance()) toasts->Spawn(message, inverted, seconds);
        };
        services->Initialize();
    }
    if (!AdsController::Instance()) {
        nlohmann::json services;
        LoadAssetJson("services.json", services);
        object()->AddComponent<SponsorCardPresenter>();
        object()->AddComponent<AdsController>()->Initialize(ReadRewardedVideoSettings(services));
        // The prize wheel's video button goes through the same service.
        Spinvale::RewardedVideo::ready = [] {
            // With no ad controller the wheel is told that no video is ready.
            const AdsController* ads = AdsController::Instance();
            return ads && ads->RewardedAdReady();
        };
        Spinvale::RewardedVideo::setupButton = [](Engine::Button* button, std::function<void()> finished) {
            if (auto* ads = AdsController::Instance()) ads->SetupRewardedButton(button, std::move(finished));
        };
    }
}

}  // namespace Korvane

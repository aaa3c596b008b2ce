#include "game/audio/music_controller.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/profile/user_data.h"
#include "game/shared/scene_names.h"

namespace Korvane {
namespace {

constexpr float kGarageVolume = 0.2f;
constexpr float kRaceVolume = 0.1f;

bool ActiveSceneIs(const char* name) {
    auto* scene = Engine::SceneManager::GetActiveScene();
    return scene && scene->name() == name;
}

}  // namespace

MusicController::MusicController() { RegisterInvokable("PlayRandomSong", &MusicController::PlayRandomSong); }

void MusicController::Awake() {
    instance = this;
    settingsSubscription = UserData::OnSettingChanged.Listen([this](UserSetting setting) {
        if (setting != UserSetting::MusicOn || Instance() != this) return;
        if (UserData::MusicOn())
            StartMusic();
        else
            StopMusic();
    });
}

void MusicController::Start() {
    volume = kGarageVolume;
    sceneChangedSubscription = Engine::SceneManager::activeSceneChanged().Listen([this](Engine::Scene*, Engine::Scene* next) {
        if (!next) return;
        if (next->name() == kMenuSceneName) volume = kGarageVolume;
        if (next->name() == kGameSceneName) volume = kRaceVolume;
    });
    StartMusic(true, true);
}

void MusicController::StartMusic(std::optional<bool> garageMusic, std::optional<bool> gameplayMusic) {
    if (!UserData::MusicOn()) return;
    bool garage = garageMusic.value_or(ActiveSceneIs(kMenuSceneName));
    bool gameplay = gameplayMusic.value_or(ActiveSceneIs(kGameSceneName));
    if (isPlaying) currentClip = -1;
    isPlaying = true;
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(musicClips.size()); ++i) {
        const MusicClip& c = musicClips[static_cast<size_t>(i)];
        if ((c.playInGarage && garage) || (c.playInGameplay && gameplay)) candidates.push_back(i);
    }
    if (candidates.empty()) return;
    currentClip = candidates[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(candidates.size())))];
    Invoke("PlayRandomSong", musicClips[static_cast<size_t>(currentClip)].length);
}

void MusicController::PlayRandomSong() { StartMusic(true, true); }

void MusicController::StopMusic() {
    currentClip = -1;
    isPlaying = false;
    CancelInvoke("PlayRandomSong");
}

void MusicController::VolumeUp() { volume = kRaceVolume; }

}  // namespace Korvane

/*
 * Chooses songs at random and plays them from samples made on a worker thread. StartMusic picks an
 * index and PlaySong either plays the cached clip or launches the worker, whose result Update
 * collects on the main thread. A timed call to PlayRandomSong then moves on to the next song.
 * currentClip, pendingIndex and the slots of loaded are all indices into musicClips, so that list
 * must keep its order while music runs.
 */
#include "game/audio/music_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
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
        // Awake overwrites instance, so a controller that has been replaced ignores the setting.
        if (setting != UserSetting::MusicOn || Instance() != this) return;
        if (UserData::MusicOn())
            StartMusic();
        else
            StopMusic();
    });
    // Follows the run's seed without drawing from the race's own sequence.
    songChoice.SetState(Engine::Random::Global().State());
}

void MusicController::Start() {
    audioSource = gameObject()->AddComponent<Engine::AudioSource>();
    audioSource->playOnAwake = false;
    audioSource->loop = true;
    SetVolume(kGarageVolume);
    sceneChangedSubscription = Engine::SceneManager::activeSceneChanged().Listen([this](Engine::Scene*, Engine::Scene* next) {
        if (!next) return;
        if (next->name() == kMenuSceneName) SetVolume(kGarageVolume);
        if (next->name() == kGameSceneName) SetVolume(kRaceVolume);
    });
    StartMusic(true, true);
}

void MusicController::Update() {
    // A zero wait polls without holding up the frame; get() then leaves the future invalid, so
    // each result is taken once.
    if (!pendingSong.valid() || pendingSong.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    SongSamples made = pendingSong.get();
    if (!made.warning.empty()) Engine::Log::Warning(made.warning);
    std::shared_ptr<const Engine::AudioClip> clip = made.clip;
    if (!clip || pendingIndex < 0 || pendingIndex >= static_cast<int>(musicClips.size())) return;
    loaded.resize(musicClips.size());
    loaded[static_cast<size_t>(pendingIndex)] = clip;
    // The choice may have changed, or the music stopped, while the song was being made; the clip
    // is then only cached.
    if (audioSource && isPlaying && pendingIndex == currentClip) {
        audioSource->clip = clip;
        audioSource->Play();
    }
}

void MusicController::OnDestroy() {
    if (pendingSong.valid()) pendingSong.wait();
}

void MusicController::SetVolume(float value) {
    volume = value;
    if (audioSource) audioSource->volume = value;
}

void MusicController::StartMusic(std::optional<bool> garageMusic, std::optional<bool> gameplayMusic) {
    if (!UserData::MusicOn()) return;
    bool garage = garageMusic.value_or(ActiveSceneIs(kMenuSceneName));
    bool gameplay = gameplayMusic.value_or(ActiveSceneIs(kGameSceneName));
    if (isPlaying) {
        if (audioSource) audioSource->Stop();
        currentClip = -1;
    }
    // This marks music as wanted, not as audible: with no candidates it stays true while
    // currentClip is -1.
    isPlaying = true;
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(musicClips.size()); ++i) {
        const MusicClip& c = musicClips[static_cast<size_t>(i)];
        if ((c.playInGarage && garage) || (c.playInGameplay && gameplay)) candidates.push_back(i);
    }
    if (candidates.empty()) return;
    currentClip = candidates[static_cast<size_t>(songChoice.Range(0, static_cast<int>(candidates.size())))];
    PlaySong(musicClips[static_cast<size_t>(currentClip)]);
    // The time runs from the choice, not from the first sound: a 180-second song that takes 5
    // seconds to make is heard for about 175.
    Invoke("PlayRandomSong", musicClips[static_cast<size_t>(currentClip)].length);
}

void MusicController::PlaySong(const MusicClip& song) {
    if (!loadSongs || !song.load) return;
    loaded.resize(musicClips.size());
    if (const auto& ready = loaded[static_cast<size_t>(currentClip)]) {
        if (audioSource) {
            audioSource->clip = ready;
            audioSource->Play();
        }
        return;
    }
    // One song is made at a time; a newer choice waits for the older one, which is kept for later.
    if (pendingSong.valid()) {
        // Blocks until the older song is done. A null clip leaves its slot empty, so that song is
        // made again when next chosen.
        SongSamples older = pendingSong.get();
        if (!older.warning.empty()) Engine::Log::Warning(older.warning);
        if (pendingIndex >= 0 && pendingIndex < static_cast<int>(loaded.size())) loaded[static_cast<size_t>(pendingIndex)] = older.clip;
    }
    pendingIndex = currentClip;
    // The async policy matters: a deferred task would never report ready to the zero wait in
    // Update.
    pendingSong = std::async(std::launch::async, song.load);
}

void MusicController::PlayRandomSong() { StartMusic(true, true); }

void MusicController::StopMusic() {
    if (isPlaying && audioSource) audioSource->Stop();
    currentClip = -1;
    isPlaying = false;
    // Without this, switching the music off and soon on again would leave the old timer to cut the
    // new song short.
    CancelInvoke("PlayRandomSong");
}

void MusicController::VolumeUp() { SetVolume(kRaceVolume); }

}  // namespace Korvane

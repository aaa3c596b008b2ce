// The one background music player of the application: random songs for the garage and the race.
// It survives scene loads.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "engine/core/random.h"
#include "game/audio/music_clip.h"

namespace Engine {
class AudioSource;
}

namespace Korvane {

// Run-time state of MusicController; a copy starts afresh.
struct MusicControllerState {
    Engine::Ref<Engine::AudioSource> audioSource;
    bool isPlaying = false;
    float volume = 0.2f;
    int currentClip = -1;
    Engine::Subscription sceneChangedSubscription;
    // Turning the music setting on or off starts or stops the music at once.
    Engine::Subscription settingsSubscription;
    // A song being made on a worker thread, and the clips already made.
    std::future<SongSamples> pendingSong;
    int pendingIndex = -1;
    Engine::Random songChoice;
    std::vector<std::shared_ptr<const Engine::AudioClip>> loaded;
};

class MusicController final : public Engine::Behaviour, private Engine::ResetOnCopy<MusicControllerState> {
    ENGINE_COMPONENT(MusicController)
public:
    MusicController();

    static MusicController* Instance() { return instance.Get(); }

    std::vector<MusicClip> musicClips;
    // Songs are only made into samples when someone will hear them; headless runs and tests leave this off.
    bool loadSongs = false;

    bool IsPlaying() const { return isPlaying; }
    float Volume() const { return volume; }
    // The song playing now, or -1.
    int CurrentClip() const { return currentClip; }
    Engine::AudioSource* Source() const { return audioSource.Get(); }

    // Absent arguments follow the active scene ("Menu Scene", "Gameplay Scene").
    void StartMusic(std::optional<bool> garageMusic = std::nullopt, std::optional<bool> gameplayMusic = std::nullopt);
    void PlayRandomSong();
    void StopMusic();
    // Sets the race volume; called at the end of a race.
    void VolumeUp();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetVolume(float value);
    void PlaySong(const MusicClip& song);

    static inline Engine::Ref<MusicController> instance;
};

}  // namespace Korvane

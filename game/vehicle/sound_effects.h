// The one persistent player of named one-shot effects, with a fixed pool of sources used in turn.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/math/vector.h"

namespace Engine {
class AudioSource;
}

namespace Korvane {

class SoundEffects final : public Engine::Behaviour {
    ENGINE_COMPONENT(SoundEffects)
public:
    SoundEffects() = default;
    // The sources belong to the object they were added to; a copy makes its own.
    SoundEffects(const SoundEffects& other) : Behaviour(other), audioClips(other.audioClips) {}

    // What a source was last asked to play, for the HUD's and the tests' eyes.
    struct Voice {
        std::string clip;
        float volume = 1.0f;
        bool randomPitch = false;
        bool playing = false;
    };
    static constexpr int audioSourcesCount = 8;

    static SoundEffects* Instance() { return instance.Get(); }

    // Scene data: every clip under a unique name.
    std::vector<std::shared_ptr<const Engine::AudioClip>> audioClips;

    void Awake() override;
    void Start() override;
    // Returns the index of the source used (0 with sounds off). A volume of -1 leaves the source's volume as it was.
    int Play(const std::string& clipName, bool randomPitch = false, float volume = -1.0f);
    void Play3D(const std::string& clipName, Engine::Vector3 position, float volume = 0.6f);
    void Stop(int index);
    void DefaultUISound();

    Voice VoiceAt(int index) const;
    int LastVoice() const { return lastAudioSource; }
    Engine::AudioSource* SourceAt(int index) const;

private:
    void CreateSources();
    void FillDictionary();
    std::shared_ptr<const Engine::AudioClip> Find(const std::string& clipName);

    static inline Engine::Ref<SoundEffects> instance;
    std::array<Engine::Ref<Engine::AudioSource>, audioSourcesCount> audioSources{};
    std::array<Voice, audioSourcesCount> voices{};
    std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>> audioClipsDictionary;
    std::set<std::string, std::less<>> reportedMissing;
    size_t dictionaryClipCount = static_cast<size_t>(-1);
    int audioSourceIndex = 0;
    int lastAudioSource = -1;
    // Its own generator: pitch wobble never shifts the race's random sequence.
    Engine::Random pitches{0x50d};
};

}  // namespace Korvane

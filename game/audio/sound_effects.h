// The one persistent player of named one-shot effects, with a fixed pool of voices used in turn.
#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Korvane {

class SoundEffects final : public Engine::Behaviour {
    ENGINE_COMPONENT(SoundEffects)
public:
    struct Voice {
        std::string clip;
        float volume = 1.0f;
        bool randomPitch = false;
        bool playing = false;
    };
    static constexpr int audioSourcesCount = 8;

    static SoundEffects* Instance() { return instance.Get(); }

    void Awake() override { instance = this; }
    // Returns the index of the voice used. A negative volume leaves the voice's volume as it was.
    int Play(const std::string& clipName, bool randomPitch = false, float volume = -1.0f);
    void Stop(int index);
    const Voice& VoiceAt(int index) const { return audioSources.at(static_cast<size_t>(index)); }
    int LastVoice() const { return lastAudioSource; }

private:
    static inline Engine::Ref<SoundEffects> instance;
    std::array<Voice, audioSourcesCount> audioSources{};
    int audioSourceIndex = 0;
    int lastAudioSource = -1;
};

}  // namespace Korvane

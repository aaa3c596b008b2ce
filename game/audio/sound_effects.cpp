/*
 * Hands out the voices in turn and records in each what it should play, whether or not the voice
 * is still marked as playing.
 */
#include "game/audio/sound_effects.h"

namespace Korvane {

int SoundEffects::Play(const std::string& clipName, bool randomPitch, float volume) {
    const int index = audioSourceIndex;
    Voice& voice = audioSources[static_cast<size_t>(index)];
    voice.clip = clipName;
    voice.randomPitch = randomPitch;
    if (volume >= 0.0f) voice.volume = volume;
    voice.playing = true;
    lastAudioSource = index;
    // After voice 7 comes voice 0, so a ninth call reuses the first.
    audioSourceIndex = (audioSourceIndex + 1) % audioSourcesCount;
    return index;
}

void SoundEffects::Stop(int index) {
    if (index < 0 || index >= audioSourcesCount) return;
    audioSources[static_cast<size_t>(index)].playing = false;
}

}  // namespace Korvane

#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"

namespace Engine {

// A copy starts silent and unregistered; it joins the mixer when it is enabled in a scene.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      dopplerLevel(other.dopplerLevel),
      fadeInTime(other.fadeInTime) {}

AudioSource::~AudioSource() { AudioMixer::Unregister(this); }

void AudioSource::Play() {
    fadingOut_ = false;
    position = 0.0;
    lastGainLeft = lastGainRight = 0.0f;
    framesSincePlay = 0;
    hasLastPosition = false;
    playing_ = clip && clip->sampleCount() > 0;
    if (playing_ && isActiveAndEnabled()) AudioMixer::Register(this);
}

void AudioSource::Stop() {
    const bool heard = playing_ && isActiveAndEnabled();
    playing_ = false;
    fadingOut_ = heard;
    if (!heard) {
        position = 0.0;
        AudioMixer::Unregister(this);
    }
}

void AudioSource::FinishPlaying() {
    playing_ = false;
    fadingOut_ = false;
    position = 0.0;
    AudioMixer::Unregister(this);
}

float AudioSource::time() const {
    if (!clip || clip->sampleRate <= 0) return 0.0f;
    return static_cast<float>(position / clip->sampleRate);
}

void AudioSource::SetTime(float seconds) {
    if (!clip || clip->sampleRate <= 0 || clip->channels <= 0) return;
    const double frames = static_cast<double>(clip->sampleCount() / static_cast<size_t>(clip->channels));
    position = std::clamp(static_cast<double>(seconds) * clip->sampleRate, 0.0, std::max(0.0, frames - 1.0));
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

// Only sounding sources are in the mixer, so a road full of silent wheels costs nothing to mix.
void AudioSource::OnEnable() {
    if (playing_) AudioMixer::Register(this);
}

// A disabled source falls silent, as a muted speaker would.
void AudioSource::OnDisable() { FinishPlaying(); }

}  // namespace Engine

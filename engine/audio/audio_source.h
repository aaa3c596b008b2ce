// A sound source on a scene object: plays one clip, looping or once, flat or placed in the world.
// While it sounds, the mixer reads its settings every block; the playback position lives here so a
// source can be queried and moved (`time`) like any other component state.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

class AudioSource final : public Behaviour {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    // 0 plays flat at full volume, 1 fully placed: attenuated with distance and panned.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float dopplerLevel = 1.0f;
    // Seconds a Play takes to rise to full volume; 0 starts at once. Sounds that build up, like a squeal.
    float fadeInTime = 0.0f;

    void Play();
    // Stops at once for the game; what was heard fades out over a millisecond and a half instead of clicking.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Playback position in seconds within the clip.
    float time() const;
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Mixer internals: position in clip frames, and the world velocity measured over the last frame.
    double position = 0.0;
    Vector3 velocity{};
    Vector3 lastPosition{};
    bool hasLastPosition = false;
    float lastGainLeft = 0.0f, lastGainRight = 0.0f;
    int64_t framesSincePlay = 0;
    void FinishPlaying();
    bool fadingOut() const { return fadingOut_; }

private:
    bool playing_ = false;
    bool fadingOut_ = false;
};

}  // namespace Engine

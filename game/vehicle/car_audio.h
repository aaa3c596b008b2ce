// The car's engine sound and gear-change sound. The car switches SoundEnabled with its states.
// The engine is up to four looping layers (low and high revs, each for throttle on and off) whose pitch
// follows the revs and whose volumes cross-fade with revs and throttle.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "game/shared/game_types.h"

namespace Engine {
class AudioSource;
}

namespace Korvane {

class CarController;

enum class EngineAudioOptions { Simple = 0, FourChannel = 1 };

class CarAudio final : public Engine::Behaviour {
    ENGINE_COMPONENT(CarAudio)
public:
    CarAudio() = default;
    // The layers belong to the car they were started on; a copy starts silent.
    CarAudio(const CarAudio& other);

    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    std::shared_ptr<const Engine::AudioClip> lowAccelClip;
    std::shared_ptr<const Engine::AudioClip> lowDecelClip;
    std::shared_ptr<const Engine::AudioClip> highAccelClip;
    std::shared_ptr<const Engine::AudioClip> highDecelClip;
    float pitchMultiplier = 0.8f;
    float lowPitchMin = 1.0f;
    float lowPitchMax = 3.0f;
    float highPitchMultiplier = 0.25f;
    float maxRolloffDistance = 500.0f;
    float dopplerLevel = 1.0f;
    bool useDoppler = true;
    float globalVolume = 0.2f;

    bool SoundEnabled() const { return soundEnabled; }
    void SetSoundEnabled(bool value) { soundEnabled = value; }
    bool StartedSound() const { return m_StartedSound; }

    // Null while the sound does not run, or when the layer's clip is missing.
    Engine::AudioSource* LowAccel() const { return m_LowAccel.Get(); }
    Engine::AudioSource* LowDecel() const { return m_LowDecel.Get(); }
    Engine::AudioSource* HighAccel() const { return m_HighAccel.Get(); }
    Engine::AudioSource* HighDecel() const { return m_HighDecel.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PlayGearChangeSound();

private:
    void StartSound();
    void StopSound();
    void UpdateSound();
    Engine::Ref<Engine::AudioSource> SetUpEngineAudioSource(const std::shared_ptr<const Engine::AudioClip>& clip);
    void OnGameStateChanged(GameState state);

    bool soundEnabled = false;
    Engine::Ref<Engine::AudioSource> m_LowAccel;
    Engine::Ref<Engine::AudioSource> m_LowDecel;
    Engine::Ref<Engine::AudioSource> m_HighAccel;
    Engine::Ref<Engine::AudioSource> m_HighDecel;
    bool m_StartedSound = false;
    Engine::Ref<CarController> m_CarController;
    int gameStateToken = 0;
    // Its own generator, so where a loop starts never shifts the race's random sequence.
    Engine::Random startPoints{0x5eed};
};

}  // namespace Korvane

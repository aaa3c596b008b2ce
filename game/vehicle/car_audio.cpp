/*
 * Runs the engine sound as looping audio sources that are created and destroyed as needed. Update
 * decides each frame: it starts the layers when soundEnabled is set and the main camera is within
 * maxRolloffDistance, feeds them the car's revs and throttle while they run, and takes them down
 * when the car is dead, time stands still or the camera is too far. m_StartedSound records whether
 * the layers are up, and StartSound has to run before UpdateSound because it fetches the car and
 * the sources that UpdateSound reads.
 */
#include "game/vehicle/car_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/mono_static_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/sound_effects.h"

namespace Korvane {
namespace {

constexpr float kLayerMinDistance = 5.0f;
// At the top of the band the rev limiter cuts the fuel in quick bursts: the throttle-on layers stutter.
constexpr float kLimiterRevs = 0.98f;
// One cycle lasts 1/11 s, about 91 ms; the cut takes the first 35 % of it, about 32 ms.
constexpr float kLimiterCutsPerSecond = 11.0f;
constexpr float kLimiterCutShare = 0.35f;
// A factor on the layer's volume, not a volume of its own: a layer at 0.2 drops to 0.06.
constexpr float kLimiterCutVolume = 0.3f;

// to × k + (1 − k) × from, without clamping k.
float ULerp(float from, float to, float k) { return to * k + (1.0f - k) * from; }

}  // namespace

// Copies the settings only. The layer references, m_StartedSound and gameStateToken keep their
// defaults, so the copy does not unsubscribe the original's handler. A new setting has to be added
// to this list by hand.
CarAudio::CarAudio(const CarAudio& other)
    : Behaviour(other),
      engineSoundStyle(other.engineSoundStyle),
      lowAccelClip(other.lowAccelClip),
      lowDecelClip(other.lowDecelClip),
      highAccelClip(other.highAccelClip),
      highDecelClip(other.highDecelClip),
      pitchMultiplier(other.pitchMultiplier),
      lowPitchMin(other.lowPitchMin),
      lowPitchMax(other.lowPitchMax),
      highPitchMultiplier(other.highPitchMultiplier),
      maxRolloffDistance(other.maxRolloffDistance),
      dopplerLevel(other.dopplerLevel),
      useDoppler(other.useDoppler),
      globalVolume(other.globalVolume) {}

void CarAudio::Awake() {
    soundEnabled = false;
    // Clips set on the component win; the shared ones fill only empty slots. A slot that stays
    // null gets no layer.
    if (const MonoStaticData* holder = MonoStaticData::Instance()) {
        if (!lowAccelClip) lowAccelClip = holder->LowAccelClip();
        if (!lowDecelClip) lowDecelClip = holder->LowDecelClip();
        if (!highAccelClip) highAccelClip = holder->HighAccelClip();
        if (!highDecelClip) highDecelClip = holder->HighDecelClip();
    }
}

void CarAudio::OnEnable() {
    // The handler captures this, so the subscription must end before the component does; the token
    // lets OnDisable end it.
    gameStateToken = GameplayController::OnGameStateChanged.Subscribe([this](GameState s) { OnGameStateChanged(s); });
}

void CarAudio::OnDisable() {
    if (gameStateToken) GameplayController::OnGameStateChanged.Unsubscribe(gameStateToken);
    gameStateToken = 0;
}

void CarAudio::OnGameStateChanged(GameState state) {
    if (state == GameState::GameOver) StopSound();
}

void CarAudio::Update() {
    // m_CarController is filled by StartSound, so before the first start the car is looked up
    // here.
    CarController* car = m_CarController ? m_CarController.Get() : GetComponent<CarController>();
    if ((car && car->IsDead()) || Engine::Time::timeScale() == 0.0f) {
        StopSound();
        return;
    }
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const float d2 = (camera->transform()->position() - transform()->position()).SqrMagnitude();
    const float far2 = maxRolloffDistance * maxRolloffDistance;
    // Both distance tests are strict: at exactly maxRolloffDistance a running sound goes on and a
    // silent one stays silent. Squared distances avoid a square root.
    if (m_StartedSound && (!soundEnabled || d2 > far2)) StopSound();
    if (!m_StartedSound && d2 < far2 && soundEnabled) StartSound();
    // Also reached in the frame that started the sound, since new layers are created at volume 0
    // and get their pitch and volume here.
    if (m_StartedSound) UpdateSound();
}

void CarAudio::UpdateSound() {
    const float revs = m_CarController ? m_CarController->CurrentRevs() : 0.0f;
    const float accel = m_CarController ? m_CarController->AccelInput() : 0.0f;
    // ULerp does not clamp, so the cap holds the pitch at lowPitchMax when revs pass 1. With the
    // defaults, revs 0.5 give 2.0, which becomes 1.6 on the low layers and 0.4 on the high ones.
    const float pitch = std::min(lowPitchMax, ULerp(lowPitchMin, lowPitchMax, revs));
    const float doppler = useDoppler ? dopplerLevel : 0.0f;

    // The simple style drives the high throttle-on layer alone, at constant volume; only its pitch
    // follows the revs.
    if (engineSoundStyle == EngineAudioOptions::Simple) {
        if (auto* high = m_HighAccel.Get()) {
            high->pitch = pitch * pitchMultiplier * highPitchMultiplier;
            high->dopplerLevel = doppler;
            high->volume = globalVolume;
        }
        return;
    }
    Engine::AudioSource* lowOn = m_LowAccel.Get();
    Engine::AudioSource* lowOff = m_LowDecel.Get();
    Engine::AudioSource* highOn = m_HighAccel.Get();
    Engine::AudioSource* highOff = m_HighDecel.Get();
    // The cross-fade needs all four layers. If one clip is missing, the others stay at the volume
    // 0 they were created with.
    if (!lowOn || !lowOff || !highOn || !highOff) return;

    lowOn->pitch = lowOff->pitch = pitch * pitchMultiplier;
    highOn->pitch = highOff->pitch = pitch * highPitchMultiplier * pitchMultiplier;

    // The fades are curved so that the middle of a cross-fade does not dip: at revs 0.5, h and l
    // are both 0.5 and both rev fades are 0.75. Throttle 0.5 likewise gives accFade and decFade
    // 0.75, so each layer plays at 0.5625 of globalVolume.
    const float a = std::fabs(accel);
    const float h = Engine::Mathf::InverseLerp(0.2f, 0.8f, revs);
    const float l = 1.0f - h;
    const float accFade = 1.0f - (1.0f - a) * (1.0f - a);
    const float decFade = 1.0f - a * a;
    const float highFade = 1.0f - (1.0f - h) * (1.0f - h);
    const float lowFade = 1.0f - (1.0f - l) * (1.0f - l);
    float limiter = 1.0f;
    if (revs >= kLimiterRevs && a > 0.0f) {
        const float cycle = Engine::Time::time() * kLimiterCutsPerSecond;
        // The fractional part of cycle is the position within the current cut cycle: at time 1.0
        // it is 0 and the sound is cut, at 1.05 it is 0.55 and the sound is full.
        if (cycle - std::floor(cycle) < kLimiterCutShare) limiter = kLimiterCutVolume;
    }
    lowOn->volume = lowFade * accFade * globalVolume * limiter;
    lowOff->volume = lowFade * decFade * globalVolume;
    highOn->volume = highFade * accFade * globalVolume * limiter;
    highOff->volume = highFade * decFade * globalVolume;
    lowOn->dopplerLevel = lowOff->dopplerLevel = highOn->dopplerLevel = highOff->dopplerLevel = doppler;
}

void CarAudio::StartSound() {
    m_CarController = GetComponent<CarController>();
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    }
    m_StartedSound = true;
}

// Destroys each AudioSource on this game object, not just the four layers, so a source added here
// for another purpose would go too.
void CarAudio::StopSound() {
    // The skid sounds sit on the wheels' own objects, so only the engine layers go.
    for (Engine::AudioSource* source : gameObject()->GetComponents<Engine::AudioSource>()) {
        source->Stop();
        Engine::Object::Destroy(source);
    }
    m_LowAccel = m_LowDecel = m_HighAccel = m_HighDecel = nullptr;
    m_StartedSound = false;
}

Engine::Ref<Engine::AudioSource> CarAudio::SetUpEngineAudioSource(const std::shared_ptr<const Engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    auto* source = gameObject()->AddComponent<Engine::AudioSource>();
    source->clip = clip;
    source->volume = 0.0f;
    source->loop = true;
    source->minDistance = kLayerMinDistance;
    source->maxDistance = maxRolloffDistance;
    source->dopplerLevel = 0.0f;
    source->Play();
    // A random start point keeps the layers, and cars using the same clip, from having to start at
    // the same spot of the loop.
    source->SetTime(startPoints.Range(0.0f, clip->length()));
    return source;
}

void CarAudio::PlayGearChangeSound() {
    // Goes through SoundEffects rather than a layer, so neither soundEnabled nor the camera
    // distance is checked here.
    if (auto* effects = SoundEffects::Instance()) effects->Play("Gear Changing", true);
}

}  // namespace Korvane

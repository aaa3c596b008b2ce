/*
 * Plays named effects on a ring of pooled sources, or on a throwaway object when the sound has a
 * place in the world. Each pooled play takes the next source in turn, looks its clip up by name in
 * a map built from audioClips, and notes the request in the voice of the same index. Sources and
 * map are built on demand, so a play that comes before Start works too.
 */
#include "game/vehicle/sound_effects.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/profile/user_data.h"

namespace Korvane {
namespace {

constexpr float kSpatialBlend3D = 0.8f;
constexpr float kLifetime3D = 7.0f;

}  // namespace

void SoundEffects::Awake() { instance = this; }

// Callers may play in the frame the player is created, before its first frame: the pool is made on demand too.
void SoundEffects::Start() {
    CreateSources();
    FillDictionary();
}

void SoundEffects::CreateSources() {
    // The sources are made together, so the first one stands for the whole pool, and a second call
    // adds nothing.
    if (audioSources[0]) return;
    for (auto& source : audioSources) {
        source = gameObject()->AddComponent<Engine::AudioSource>();
        source->playOnAwake = false;
    }
}

void SoundEffects::FillDictionary() {
    audioClipsDictionary.clear();
    // Null and duplicate entries count here as well; comparing with the map's own size instead
    // would rebuild it on every play if there were any.
    dictionaryClipCount = audioClips.size();
    for (const auto& clip : audioClips) {
        if (!clip) continue;
        // The first clip keeps the name; a later one with the same name is reported and left out.
        if (!audioClipsDictionary.emplace(clip->name, clip).second)
            Engine::Log::Error("SoundEffects: two clips are named \"" + clip->name + "\"; give each effect its own name");
    }
}

std::shared_ptr<const Engine::AudioClip> SoundEffects::Find(const std::string& clipName) {
    // Clips set after the first frame are picked up on the next play.
    if (dictionaryClipCount != audioClips.size()) FillDictionary();
    if (auto it = audioClipsDictionary.find(clipName); it != audioClipsDictionary.end()) return it->second;
    if (reportedMissing.insert(clipName).second)
        Engine::Log::Error("SoundEffects: no clip named \"" + clipName + "\"; add it to the effect clips");
    return nullptr;
}

int SoundEffects::Play(const std::string& clipName, bool randomPitch, float volume) {
    // Leaves before the ring moves on, so LastVoice still names the last effect that was really
    // requested.
    if (!UserData::SoundsOn()) return 0;
    CreateSources();
    const int index = audioSourceIndex;
    // After source 7 the turn goes back to 0, which by then holds the oldest effect.
    audioSourceIndex = (audioSourceIndex + 1) % audioSourcesCount;
    lastAudioSource = index;
    Engine::AudioSource* source = audioSources[static_cast<size_t>(index)].Get();
    Voice& voice = voices[static_cast<size_t>(index)];
    // The oldest effect is cut.
    if (source && source->isPlaying()) source->Stop();
    // Set on every play, because the source is reused and would otherwise keep an earlier random
    // pitch.
    const float pitch = randomPitch ? pitches.Range(0.9f, 1.1f) : 1.0f;
    voice.clip = clipName;
    voice.randomPitch = randomPitch;
    // With -1 the voice keeps the volume of an earlier play on this index, as the source does.
    if (volume != -1.0f) voice.volume = volume;
    if (source) {
        source->pitch = pitch;
        if (volume != -1.0f) source->volume = volume;
        source->clip = Find(clipName);
        source->Play();
    }
    return index;
}

// Has its own object outside the ring, so it cuts no pooled effect; the object goes after
// kLifetime3D seconds, which bounds how long the clip can sound.
void SoundEffects::Play3D(const std::string& clipName, Engine::Vector3 position, float volume) {
    Engine::GameObject* object = Engine::GameObject::Create("3d sound");
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->spatialBlend = kSpatialBlend3D;
    source->playOnAwake = false;
    source->volume = volume;
    source->clip = Find(clipName);
    source->Play();
    Engine::Object::Destroy(object, kLifetime3D);
}

void SoundEffects::Stop(int index) {
    if (index < 0 || index >= audioSourcesCount) return;
    if (Engine::AudioSource* source = audioSources[static_cast<size_t>(index)].Get()) source->Stop();
}

void SoundEffects::DefaultUISound() { Play("Mouse Click", true); }

SoundEffects::Voice SoundEffects::VoiceAt(int index) const {
    // at() throws on an index outside the pool, including the -1 that LastVoice gives before the
    // first play, and so guards the unchecked access below.
    Voice voice = voices.at(static_cast<size_t>(index));
    const Engine::AudioSource* source = audioSources[static_cast<size_t>(index)].Get();
    // Asked from the source at this moment; the stored voice's own flag isn't updated by Play or
    // Stop.
    voice.playing = source && source->isPlaying();
    return voice;
}

Engine::AudioSource* SoundEffects::SourceAt(int index) const {
    return index >= 0 && index < audioSourcesCount ? audioSources[static_cast<size_t>(index)].Get() : nullptr;
}

}  // namespace Korvane

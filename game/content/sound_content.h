// The game's sound design: engine layers per car class, the named effects and the tyre squeal,
// all made in code at start and kept for the whole run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Korvane {

// How a car class sounds: the name is what cars.json gives as "engineSound".
enum class EngineCharacter { FourCylinder, V8, HighRevving };

struct EngineClips {
    std::shared_ptr<const Engine::AudioClip> lowAccel, lowDecel, highAccel, highDecel;
};

// Unknown names log what to write and give the four-cylinder.
EngineCharacter ParseEngineCharacter(const std::string& name);
const EngineClips& EngineSoundClips(EngineCharacter character);

// Every effect the game plays by name through SoundEffects.
const std::vector<std::shared_ptr<const Engine::AudioClip>>& EffectClips();
// The looping tyre squeal each wheel plays while it skids.
std::shared_ptr<const Engine::AudioClip> SkidClip();

}  // namespace Korvane

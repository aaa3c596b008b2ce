// Turns a Score into stereo samples with the game's own instruments: pads, electric piano, bells,
// basses, plucked arpeggios, a lead and a drum kit, with echo and reverb. Pure: safe on a worker thread.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "game/content/music_score.h"

namespace Korvane {

// The song loops cleanly: the ringing after its last bar is laid over its first.
std::shared_ptr<Engine::AudioClip> RenderScore(const Score& score);

}  // namespace Korvane

// Turns a Score into stereo samples with the game's own instruments: pads, electric piano, bells,
// basses, plucked arpeggios, a lead and a drum kit, with echo and reverb. Pure: safe on a worker thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "game/content/music_score.h"

namespace Korvane {

// Where a song being rendered keeps its frames between passes: memory, or a file for minutes of music.
class RenderSpill {
public:
    virtual ~RenderSpill() = default;
    virtual bool Write(const float* data, size_t count) = 0;
    virtual bool Rewind() = 0;
    virtual bool Read(float* data, size_t count) = 0;
};

// Renders the song a block at a time, handing its interleaved stereo frames to `emit` in order, holding
// only its first seconds itself. False when the spill or `emit` failed.
bool RenderScoreBlocks(const Score& score, RenderSpill& spill, const std::function<bool(const float* frames, size_t count)>& emit);

// The whole song in memory. It loops cleanly: the ringing after its last bar is laid over its first.
std::shared_ptr<Engine::AudioClip> RenderScore(const Score& score);

}  // namespace Korvane

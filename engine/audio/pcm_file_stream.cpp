#include "engine/audio/pcm_file_stream.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

std::shared_ptr<PcmFileStream> PcmFileStream::Open(const std::string& path, uint64_t offset, size_t samples) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    if (std::fseek(file, 0, SEEK_END) != 0 || std::ftell(file) < 0 ||
        static_cast<uint64_t>(std::ftell(file)) < offset + samples * sizeof(int16_t)) {
        std::fclose(file);
        return nullptr;
    }
    return std::shared_ptr<PcmFileStream>(new PcmFileStream(file, offset, samples));
}

PcmFileStream::~PcmFileStream() { std::fclose(file_); }

// A miss loads the block starting at the sample asked for: the mixer reads forwards (and both
// channels of the next frame), so one read serves the next block's worth of frames.
void PcmFileStream::Load(size_t first) {
    block_.clear();
    blockStart_ = first;
    if (first >= count_) return;
    const size_t n = std::min(kBlockSamples, count_ - first);
    block_.resize(n);
    const bool ok = std::fseek(file_, static_cast<long>(offset_ + first * sizeof(int16_t)), SEEK_SET) == 0 &&
                    std::fread(block_.data(), sizeof(int16_t), n, file_) == n;
    if (!ok) {
        // The file changed under a playing song: it falls silent rather than playing garbage.
        block_.clear();
        if (!failed_) Log::Warning("Sound: a streamed sound could not be read on; it plays silence");
        failed_ = true;
    }
}

}  // namespace Engine

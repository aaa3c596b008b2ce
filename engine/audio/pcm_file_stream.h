// 16-bit interleaved samples read from a file a block at a time, so minutes of music cost a few
// kilobytes instead of tens of megabytes. Read by the mixer on the main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class PcmFileStream {
public:
    static constexpr size_t kBlockSamples = 16384;

    // Null when the file cannot be opened or is shorter than `offset` + `samples` 16-bit values.
    static std::shared_ptr<PcmFileStream> Open(const std::string& path, uint64_t offset, size_t samples);
    ~PcmFileStream();
    PcmFileStream(const PcmFileStream&) = delete;
    PcmFileStream& operator=(const PcmFileStream&) = delete;

    size_t sampleCount() const { return count_; }
    float Sample(size_t i) {
        if (i - blockStart_ >= block_.size() && !failed_) Load(i);
        return i - blockStart_ < block_.size() ? static_cast<float>(block_[i - blockStart_]) / 32767.0f : 0.0f;
    }

private:
    PcmFileStream(std::FILE* file, uint64_t offset, size_t samples) : file_(file), offset_(offset), count_(samples) {}
    void Load(size_t first);

    std::FILE* file_;
    uint64_t offset_;
    size_t count_;
    size_t blockStart_ = 0;
    std::vector<int16_t> block_;
    bool failed_ = false;
};

}  // namespace Engine

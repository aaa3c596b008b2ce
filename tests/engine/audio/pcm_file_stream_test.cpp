/*
 * Checks that a song streamed from disk by PcmFileStream behaves like the same samples held in
 * memory. The fixture writes one 16-bit stereo file and keeps its samples, from which Whole and
 * Streamed build two clips for the same mixer. The first test compares their mixes sample by
 * sample; the second covers files that are too short from the start or become so while open.
 */
#include "engine/audio/pcm_file_stream.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

// Bytes in front of the samples; a stream that ignored the offset would play the header as sound.
constexpr uint64_t kOffset = 24;

// A stereo song of `frames` frames long enough to cross several stream blocks, as 16 bits after a header.
std::vector<int16_t> WriteSong(const std::string& path, size_t frames) {
    // The channels get different frequencies, levels and phases, so swapped channels or a shift by
    // a sample would show in the comparison. The file is closed when the function returns, before
    // a stream opens it.
    std::vector<int16_t> pcm(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        pcm[2 * i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(0.013 * static_cast<double>(i))));
        pcm[2 * i + 1] = static_cast<int16_t>(std::lround(9000.0 * std::sin(0.007 * static_cast<double>(i) + 1.0)));
    }
    std::ofstream out(path, std::ios::binary);
    const std::vector<char> header(kOffset, 'h');
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
    return pcm;
}

class PcmFileStreamTest : public AudioTest::MixerFixture {
protected:
    void SetUp() override {
        MixerFixture::SetUp();
        pcm = WriteSong(path, kFrames);
    }
    std::shared_ptr<AudioClip> Whole() const {
        auto clip = std::make_shared<AudioClip>();
        clip->channels = 2;
        clip->samples16 = pcm;
        return clip;
    }
    std::shared_ptr<AudioClip> Streamed() const {
        auto clip = std::make_shared<AudioClip>();
        clip->channels = 2;
        // The length is counted in samples of both channels, twice the number of frames.
        clip->stream = PcmFileStream::Open(path, kOffset, pcm.size());
        EXPECT_TRUE(clip->stream);
        return clip;
    }
    AudioSource* Play(std::shared_ptr<const AudioClip> clip, bool loop, float pitch) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->loop = loop;
        source->pitch = pitch;
        source->Play();
        return source;
    }

    // Makes 2 * 123 = 246 samples more than six whole blocks, so the song crosses several block
    // edges and ends inside a block.
    static constexpr size_t kFrames = 3 * PcmFileStream::kBlockSamples + 123;
    // Must stay declared before path, which is built from it when the fixture is constructed.
    StorageTest::TempFolder folder;
    std::string path = folder / "song.pcm";
    std::vector<int16_t> pcm;
};

// The mix of a streamed song must be the mix of the same song held whole, through block edges,
// the loop's wrap, a seek back and an odd pitch that lands between samples.
TEST_F(PcmFileStreamTest, AStreamedSongSoundsExactlyLikeTheWholeSong) {
    struct Case {
        bool loop;
        float pitch;
        // Seconds into the song; a negative value means no seek.
        float seekTo;
    } cases[] = {{false, 1.0f, -1.0f}, {true, 1.0f, -1.0f}, {true, 1.37f, 0.2f}, {false, 0.61f, 0.9f}};
    const float seconds = static_cast<float>(kFrames) / AudioMixer::kSampleRate;
    for (const Case& c : cases) {
        std::vector<float> heard[2];
        bool stillPlaying[2];
        int which = 0;
        for (auto clip : {Whole(), Streamed()}) {
            AudioSource* source = Play(clip, c.loop, c.pitch);
            // Together with the next render this lasts 1.9 song lengths, so at pitch 1 a loop
            // wraps and a one-shot runs out.
            AudioMixer::Render(0.4f * seconds);
            if (c.seekTo >= 0.0f) source->SetTime(c.seekTo);
            heard[which] = AudioMixer::Render(1.5f * seconds);
            stillPlaying[which] = source->isPlaying();
            ++which;
            // Takes this source out before the other clip plays, as both use the same mixer.
            source->FinishPlaying();
        }
        ASSERT_EQ(heard[0].size(), heard[1].size());
        // Compared without tolerance: streaming may change where the samples come from but not a
        // single value.
        for (size_t i = 0; i < heard[0].size(); ++i) ASSERT_EQ(heard[0][i], heard[1][i]) << "loop " << c.loop << ", pitch " << c.pitch << ", at " << i;
        EXPECT_EQ(stillPlaying[0], c.loop);
        EXPECT_EQ(stillPlaying[1], c.loop) << "a one-shot stream ends at the end of its file";
    }
}

TEST_F(PcmFileStreamTest, AShortFileIsRefusedAndOneCutShortWhilePlayingFallsSilent) {
    // One sample more than the file holds is already enough for Open to refuse it.
    EXPECT_FALSE(PcmFileStream::Open(path, kOffset, pcm.size() + 1));
    EXPECT_FALSE(PcmFileStream::Open(folder / "missing.pcm", kOffset, 4));

    auto stream = PcmFileStream::Open(path, kOffset, pcm.size());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Sample(5), static_cast<float>(pcm[5]) / 32767.0f);
    // Leaves the header and 50 samples, so the block asked for next lies wholly beyond the end of
    // the file.
    std::filesystem::resize_file(path, kOffset + 100);
    StorageTest::LogCapture log;
    EXPECT_EQ(stream->Sample(2 * PcmFileStream::kBlockSamples), 0.0f);
    EXPECT_EQ(stream->Sample(2 * PcmFileStream::kBlockSamples + 7), 0.0f);
    ASSERT_EQ(log.warnings.size(), 1u) << "said once, not every sample";
    EXPECT_NE(log.warnings[0].find("could not be read"), std::string::npos);
}

}  // namespace
}  // namespace Engine

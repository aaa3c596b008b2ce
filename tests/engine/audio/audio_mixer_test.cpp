/*
 * Plays generated tones through AudioSource and measures what AudioMixer makes of them. Rendering
 * is what moves a source forward, so the length and order of the Render calls decide where each
 * sound stands when it is checked. The last tests replace mixing with the silent device or with
 * plain advancing and expect the same timing. The mixer is static, and its fixture resets it
 * around each test.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/engine/audio/audio_test_support.h"

namespace Engine {
namespace {

// A sine of amplitude 0.5, so its loudness at full volume is 0.5 / sqrt(2), about 0.354, the
// figure the tests compare with. A length of 0.25 s gives 11025 samples.
std::shared_ptr<const AudioClip> Tone(float hz, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(Synth::kTwoPi * hz * static_cast<float>(i) / 44100.0f);
    return Synth::MakeClip("tone", std::move(s));
}

class AudioMixerTest : public AudioTest::MixerFixture {
protected:
    // Puts the clip on a new object at the given place. The source stays silent until the test
    // calls Play, so it can still be configured.
    AudioSource* Source(std::shared_ptr<const AudioClip> clip, Vector3 at = {}) {
        GameObject* object = GameObject::Create("Speaker");
        object->transform()->SetPosition(at);
        auto* source = object->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
};

TEST_F(AudioMixerTest, APlayingSourceIsHeardAtItsPitchAndVolume) {
    AudioSource* source = Source(Tone(220.0f, 1.0f));
    EXPECT_EQ(AudioTest::Rms(AudioMixer::Render(0.1f)), 0.0f) << "nothing plays before Play";
    source->Play();
    const auto full = AudioTest::Left(AudioMixer::Render(0.2f));
    EXPECT_NEAR(AudioTest::Rms(full), 0.5f / std::sqrt(2.0f), 0.01f);
    // DominantFrequency can only return the rate divided by a whole number of samples, hence the
    // tolerance of a few hertz.
    EXPECT_NEAR(AudioTest::DominantFrequency(full, 50, 1000), 220.0f, 3.0f);

    // Both values are changed while the sound plays and must act without another Play: half the
    // volume halves the loudness, and twice the pitch turns 220 Hz into 440 Hz.
    source->volume = 0.5f;
    source->pitch = 2.0f;
    const auto changed = AudioTest::Left(AudioMixer::Render(0.2f));
    EXPECT_NEAR(AudioTest::Rms(changed), 0.25f / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(AudioTest::DominantFrequency(changed, 50, 1000), 440.0f, 6.0f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // What was sounding fades out within 64 frames instead of stopping on a click.
    const auto tail = AudioTest::Left(AudioMixer::Render(0.1f));
    // The loudest of 32 frames is taken, since a single sample might sit on a zero crossing of the
    // sine and look silent.
    float firstHalf = 0.0f;
    for (size_t i = 0; i < 32; ++i) firstHalf = std::max(firstHalf, std::fabs(tail[i]));
    EXPECT_GT(firstHalf, 0.01f);
    EXPECT_LT(std::fabs(tail[63]), 0.02f);
    // After the fade the output must be exactly zero, so this check has no tolerance.
    EXPECT_EQ(AudioTest::Rms({tail.begin() + 64, tail.end()}), 0.0f);
    EXPECT_TRUE(AudioMixer::Sources().empty());
}

TEST_F(AudioMixerTest, AOneShotEndsWithItsClipAndALoopGoesOn) {
    AudioSource* once = Source(Tone(300.0f, 0.25f));
    AudioSource* looping = Source(Tone(300.0f, 0.25f));
    looping->loop = true;
    once->Play();
    looping->Play();
    AudioMixer::Render(0.2f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.2f, 0.001f);
    // This brings the total to 0.3 s, past the 0.25 s clip. The one-shot is over, and the loop has
    // wrapped to 0.3 - 0.25 = 0.05 s.
    AudioMixer::Render(0.1f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(AudioMixer::Sources(), std::vector<AudioSource*>{looping}) << "only sounding sources are mixed";
    EXPECT_NEAR(looping->time(), 0.05f, 0.001f);
}

TEST_F(AudioMixerTest, SixteenBitSamplesPlayAsTheirFloats) {
    const auto tone = Tone(300.0f, 0.25f);
    auto narrow = std::make_shared<AudioClip>();
    narrow->channels = tone->channels;
    // Rounding to 16 bits shifts a sample by at most half a step, about 0.000015, which is well
    // inside the 0.0001 allowed below.
    for (float s : tone->samples) narrow->samples16.push_back(static_cast<int16_t>(std::lround(s * 32767.0f)));
    AudioSource* wide = Source(tone);
    wide->Play();
    const std::vector<float> fromFloats = AudioMixer::Render(0.3f);
    wide->Stop();
    // Lets the fade-out of the stopped source pass, so that it does not sound into the second
    // recording.
    AudioMixer::Render(0.01f);
    AudioSource* sixteen = Source(narrow);
    sixteen->Play();
    EXPECT_NEAR(sixteen->clip->length(), 0.25f, 1e-4f);
    // Longer than the clip, so the comparison also covers its end and the silence after it.
    const std::vector<float> fromSixteen = AudioMixer::Render(0.3f);
    ASSERT_EQ(fromFloats.size(), fromSixteen.size());
    for (size_t i = 0; i < fromFloats.size(); ++i) ASSERT_NEAR(fromFloats[i], fromSixteen[i], 1e-4f) << i;
    EXPECT_FALSE(sixteen->isPlaying());
}

TEST_F(AudioMixerTest, AFadeInRisesToFullVolumeOverItsTime) {
    AudioSource* source = Source(Tone(200.0f, 2.0f));
    source->fadeInTime = 0.3f;
    source->Play();
    // Covers only the first sixth of the 0.3 s fade.
    const float early = AudioTest::Rms(AudioTest::Left(AudioMixer::Render(0.05f)));
    // Carries the source to 0.35 s, past the end of the fade, before the full level is measured.
    AudioMixer::Render(0.3f);
    const float full = AudioTest::Rms(AudioTest::Left(AudioMixer::Render(0.05f)));
    EXPECT_NEAR(full, 0.5f / std::sqrt(2.0f), 0.01f);
    EXPECT_LT(early, 0.2f * full);
    source->Play();
    EXPECT_LT(AudioTest::Rms(AudioTest::Left(AudioMixer::Render(0.05f))), 0.2f * full) << "every Play rises again";
}

TEST_F(AudioMixerTest, PlacedSoundsFadeWithDistanceAndPanToTheirSide) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* near = Source(Tone(200.0f, 1.0f), {0, 0, 2});
    AudioSource* far = Source(Tone(200.0f, 1.0f), {0, 0, 40});
    AudioSource* right = Source(Tone(200.0f, 1.0f), {10, 0, 0});
    for (AudioSource* s : {near, far, right}) {
        // Turns on placement in space, without which distance and side would not count. Inside
        // minDistance a sound keeps its full level; the near source stands exactly on that edge.
        s->spatialBlend = 1.0f;
        s->minDistance = 2.0f;
    }
    // Plays one source at a time and measures one channel of the interleaved mix, 0 for left and 1
    // for right.
    auto loudness = [](AudioSource* s, int channel) {
        s->Play();
        const auto mix = AudioMixer::Render(0.1f);
        s->Stop();
        std::vector<float> side(mix.size() / 2);
        for (size_t i = 0; i < side.size(); ++i) side[i] = mix[2 * i + static_cast<size_t>(channel)];
        return AudioTest::Rms(side);
    };
    const float nearLevel = loudness(near, 0);
    // At 40 units with a minimum distance of 2 the level falls to 2 / 40, a twentieth of the near
    // one.
    EXPECT_NEAR(loudness(far, 0), nearLevel * 2.0f / 40.0f, 0.01f) << "inverse distance beyond the minimum distance";
    EXPECT_GT(loudness(right, 1), 3.0f * loudness(right, 0));
}

TEST_F(AudioMixerTest, ADisabledOrDestroyedSourceFallsSilent) {
    AudioSource* source = Source(Tone(200.0f, 1.0f));
    source->loop = true;
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Nothing was rendered between Play and the disabling, so there is no tail to fade and the
    // block is exactly silent.
    EXPECT_EQ(AudioTest::Rms(AudioMixer::Render(0.05f)), 0.0f);
    source->SetEnabled(true);
    source->Play();
    Object::Destroy(source->gameObject());
    // Runs one frame after Destroy, and only then must the source have left the mixer.
    Runtime::Step(1.0 / 30.0);
    EXPECT_TRUE(AudioMixer::Sources().empty());
    EXPECT_EQ(AudioTest::Rms(AudioMixer::Render(0.05f)), 0.0f);
}

TEST_F(AudioMixerTest, TheSilentBackendStillEndsSoundsOnTime) {
    AudioDevice::Open(true);
    EXPECT_TRUE(AudioDevice::IsSilent());
    AudioSource* once = Source(Tone(300.0f, 0.5f));
    once->Play();
    // Ten updates make 0.33 s, short of the 0.5 s clip; the six after that bring it to 0.53 s,
    // just past its end.
    for (int i = 0; i < 10; ++i) AudioDevice::Update(1.0 / 30.0);
    EXPECT_TRUE(once->isPlaying());
    for (int i = 0; i < 6; ++i) AudioDevice::Update(1.0 / 30.0);
    EXPECT_FALSE(once->isPlaying());
    AudioDevice::Close();
}

// One row of the table: how the source plays and how large the blocks are in which time is moved
// on.
struct AdvanceCase {
    const char* name;
    bool loop;
    float pitch;
    int block;  // frames per call
};

// Runs the same source twice for each row, once through Mix and once through Advance, and compares
// the two tracks. Advance produces no samples, so any difference shows that it counts time in
// another way.
class AudioMixerAdvanceTest : public AudioMixerTest, public ::testing::WithParamInterface<AdvanceCase> {
protected:
    // Where the source is after each block, and whether it still plays, mixed or only advanced.
    std::vector<std::pair<bool, float>> Track(bool mixed) {
        const AdvanceCase& c = GetParam();
        AudioSource* source = Source(Tone(300.0f, 0.1f));
        source->loop = c.loop;
        source->pitch = c.pitch;
        source->Play();
        // Two floats per frame, as the mixer writes interleaved stereo.
        std::vector<float> out(static_cast<size_t>(c.block) * 2);
        std::vector<std::pair<bool, float>> track;
        // Twelve blocks are enough for each row to pass the end of the 4410-sample clip. Blocks of
        // 512 reach 6144 frames, so the one-shot ends inside the track, and the loops wrap.
        for (int i = 0; i < 12; ++i) {
            if (mixed)
                AudioMixer::Mix(out.data(), c.block);
            else
                AudioMixer::Advance(c.block);
            track.emplace_back(source->isPlaying(), source->time());
        }
        // Stops the source and lets the mixer move past it, so the next Track starts with nothing
        // left over.
        source->Stop();
        AudioMixer::Advance(c.block);
        return track;
    }
};

TEST_P(AudioMixerAdvanceTest, AdvancingWithoutASoundKeepsTheMixersTime) {
    const auto mixed = Track(true);
    const auto advanced = Track(false);
    ASSERT_EQ(mixed.size(), advanced.size());
    for (size_t i = 0; i < mixed.size(); ++i) {
        EXPECT_EQ(mixed[i].first, advanced[i].first) << "block " << i;
        // The position is compared only while the sound plays; once it has ended, only the
        // agreement that it ended matters.
        if (mixed[i].first) {
            EXPECT_NEAR(mixed[i].second, advanced[i].second, 1e-4f) << "block " << i;
        }
    }
}

// The pitches and block sizes are mixed so that ends and wraps also fall inside a block and
// between samples.
INSTANTIATE_TEST_SUITE_P(Table, AudioMixerAdvanceTest,
                         ::testing::Values(AdvanceCase{"OneShot", false, 1.0f, 512}, AdvanceCase{"OneShotFast", false, 1.7f, 441},
                                           AdvanceCase{"Loop", true, 1.0f, 1000}, AdvanceCase{"LoopSlow", true, 0.6f, 1470}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine

/*
 * Plays named effects and checks the voices they take, the settings on their sources and the sound
 * that leaves the mixer. Play hands out voices in turn and returns the index used, and once all
 * are taken it goes back to the oldest, so several tests count plays to know which voice comes
 * next. Problems with names or clips are seen through the shared error log, which the fixture
 * clears before each test. The headless and windowed clip sets are also compared, as both must
 * last equally long.
 */
#include "game/audio/sound_effects.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/content/sound_content.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/game/game_test.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane {
namespace {

class SoundEffectsTest : public CarTest::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // What a player hears: a headless run keeps only the sounds' lengths.
        Testing::ActAsWindowed();
        Engine::AudioMixer::ResetForTests();
        Engine::Log::ClearErrors();
        sounds = Engine::GameObject::Create("Sound Effects")->AddComponent<SoundEffects>();
        sounds->audioClips = EffectClips();
        Frames(1);
    }
    static float Heard(float seconds) { return Engine::AudioTest::Rms(Engine::AudioMixer::Render(seconds)); }
    SoundEffects* sounds = nullptr;
};

TEST_F(SoundEffectsTest, EveryNameTheGamePlaysHasItsOwnAudibleClip) {
    const char* names[] = {"Tick", "Go beep", "Small crash sound", "large crash sound", "Gear Changing", "Unlock",
                           "Mouse Click", "beep_tick", "DAX KORBEL", "Coins"};
    for (const char* name : names) {
        // Proves that the level measured below belongs to this clip and is not the tail of the one
        // before.
        EXPECT_EQ(Heard(0.05f), 0.0f) << "silence before " << name;
        const int index = sounds->Play(name);
        ASSERT_NE(sounds->SourceAt(index)->clip, nullptr) << name;
        EXPECT_EQ(sounds->SourceAt(index)->clip->name, name);
        EXPECT_GT(Heard(0.03f), 0.005f) << name << " is heard";
        // Stopping fades the voice out instead of cutting it, so without the short render that
        // follows, the silence check of the next round would fail.
        sounds->Stop(index);
        Engine::AudioMixer::Render(0.01f);  // its fade-out
    }
    EXPECT_TRUE(Engine::Log::Errors().empty());
}

// A headless run makes no samples, yet its sounds must end when a player's would: the same lengths.
TEST_F(SoundEffectsTest, HeadlessSoundsAreSilentButAsLongAsTheHeardOnes) {
    // Gathers the clips in a fixed order, so that entry i of two calls is the same sound. It
    // copies the shared pointers, which keeps the first set alive and unchanged while the second
    // is made.
    auto all = [] {
        std::vector<std::shared_ptr<const Engine::AudioClip>> clips = EffectClips();
        clips.push_back(SkidClip());
        for (EngineCharacter c : {EngineCharacter::FourCylinder, EngineCharacter::V8, EngineCharacter::HighRevving}) {
            const EngineClips& e = EngineSoundClips(c);
            clips.insert(clips.end(), {e.lowAccel, e.lowDecel, e.highAccel, e.highDecel});
        }
        return clips;
    };
    // This has to come before the switch to headless, because the clips made depend on the mode at
    // the time of the call.
    const auto heard = all();
    Engine::Application::SetHeadless(true);
    const auto silent = all();
    ASSERT_EQ(heard.size(), silent.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(silent[i]->name, heard[i]->name);
        EXPECT_GT(heard[i]->sampleCount(), 0u) << heard[i]->name;
        EXPECT_EQ(silent[i]->sampleCount(), heard[i]->sampleCount()) << heard[i]->name;
        EXPECT_EQ(silent[i]->length(), heard[i]->length()) << heard[i]->name;
        EXPECT_TRUE(silent[i]->samples.empty() && silent[i]->samples16.empty()) << heard[i]->name;
        // The count is that of the audible clip while both sample buffers are empty, so reading a
        // sample from the middle must give 0 and not touch memory.
        EXPECT_EQ(silent[i]->Sample(silent[i]->sampleCount() / 2), 0.0f) << heard[i]->name;
    }
}

TEST_F(SoundEffectsTest, AStruckSoundKeepsItsAttack) {
    const auto& tick = *sounds->audioClips[0];
    ASSERT_EQ(tick.name, "Tick");
    float clipPeak = 0.0f;
    for (size_t i = 0; i < tick.sampleCount(); ++i) clipPeak = std::max(clipPeak, std::fabs(tick.Sample(i)));
    sounds->Play("Tick");
    float heardPeak = 0.0f;
    // The tick is short, so a fade-in at its start would eat into the peak. At least nine tenths
    // of the clip's own peak has to come through.
    for (float x : Engine::AudioMixer::Render(0.1f)) heardPeak = std::max(heardPeak, std::fabs(x));
    EXPECT_GT(heardPeak, 0.9f * clipPeak);
}

TEST_F(SoundEffectsTest, WithSoundsOffPlayReturnsZeroAndNothingIsHeard) {
    sounds->Play("Tick");
    sounds->Play("Tick");
    UserData::SetSoundsOn(false);
    EXPECT_EQ(sounds->Play("large crash sound"), 0);
    // The 0 returned above is also a valid voice index, so it cannot show on its own that nothing
    // played. The two ticks took voices 0 and 1, and the refused call must leave the last voice at
    // 1.
    EXPECT_EQ(sounds->LastVoice(), 1) << "nothing was taken";
    Engine::AudioMixer::Render(0.2f);  // the ticks are over
    EXPECT_EQ(Heard(0.2f), 0.0f);
}

TEST_F(SoundEffectsTest, TheNinthEffectCutsTheOldest) {
    for (int i = 0; i < SoundEffects::audioSourcesCount; ++i) EXPECT_EQ(sounds->Play("large crash sound"), i);
    // Moves each crash away from its start, so that a position of 0 below can only mean a voice
    // that was started afresh.
    Engine::AudioMixer::Render(0.1f);
    for (int i = 0; i < SoundEffects::audioSourcesCount; ++i) ASSERT_TRUE(sounds->VoiceAt(i).playing);
    EXPECT_EQ(sounds->Play("Coins"), 0);
    EXPECT_EQ(sounds->VoiceAt(0).clip, "Coins");
    EXPECT_NEAR(sounds->SourceAt(0)->time(), 0.0f, 1e-6f) << "the oldest crash was cut, the chime starts";
    for (int i = 1; i < SoundEffects::audioSourcesCount; ++i) {
        EXPECT_EQ(sounds->VoiceAt(i).clip, "large crash sound");
        EXPECT_TRUE(sounds->VoiceAt(i).playing);
    }
    // The turn moves on by one: voice 1 now holds the oldest sound, even though it is still
    // playing.
    EXPECT_EQ(sounds->Play("Tick"), 1);
}

TEST_F(SoundEffectsTest, AVolumeOfMinusOneKeepsWhatTheSourceWasLastGiven) {
    // Puts 0.3 on voice 0. The loop fills the remaining voices, so the play after it comes back to
    // voice 0 without naming a volume.
    sounds->Play("Tick", false, 0.3f);
    for (int i = 1; i < SoundEffects::audioSourcesCount; ++i) sounds->Play("Tick");
    const int index = sounds->Play("Tick");
    ASSERT_EQ(index, 0);
    EXPECT_FLOAT_EQ(sounds->SourceAt(0)->volume, 0.3f);
    EXPECT_FLOAT_EQ(sounds->SourceAt(0)->pitch, 1.0f);
    // Voice 0 was just used, so this takes voice 1. The second argument asks for a varied pitch,
    // within a tenth of normal either way.
    sounds->Play("Gear Changing", true);
    EXPECT_GE(sounds->SourceAt(1)->pitch, 0.9f);
    EXPECT_LE(sounds->SourceAt(1)->pitch, 1.1f);
}

TEST_F(SoundEffectsTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    sounds->Play("No such sound");
    // The repeat must add no second error, or an effect played often would flood the log.
    sounds->Play("No such sound");
    ASSERT_EQ(Engine::Log::Errors().size(), 1u);
    EXPECT_NE(Engine::Log::Errors()[0].find("No such sound"), std::string::npos);
    EXPECT_EQ(Heard(0.05f), 0.0f);
}

TEST_F(SoundEffectsTest, TwoClipsOfOneNameAreReportedOnce) {
    // The first clip is the tick, so the list now holds that name twice.
    sounds->audioClips.push_back(EffectClips().front());
    // Only another name is played, yet the error names the tick: the whole list is checked for
    // duplicates, and only once over the three plays.
    for (int i = 0; i < 3; ++i) sounds->Play("Coins");
    ASSERT_EQ(Engine::Log::Errors().size(), 1u);
    EXPECT_NE(Engine::Log::Errors()[0].find("\"Tick\""), std::string::npos);
}

TEST_F(SoundEffectsTest, Play3DPlacesAShortLivedSoundInTheWorld) {
    sounds->Play3D("Coins", {3, 0, 4});
    Engine::GameObject* placed = Engine::GameObject::Find("3d sound");
    ASSERT_NE(placed, nullptr);
    auto* source = placed->GetComponent<Engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Partly positional: a blend of 0 would ignore the place and 1 would depend on it fully.
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.8f);
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    EXPECT_TRUE(source->isPlaying());
    // The placed object has to remove itself, as nobody else holds on to it; by 7.1 s of game time
    // it must be gone.
    Seconds(7.1);
    EXPECT_EQ(Engine::GameObject::Find("3d sound"), nullptr);
}

}  // namespace
}  // namespace Korvane

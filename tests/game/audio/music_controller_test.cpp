/*
 * Runs the music controller with pure tones for songs, so that the song playing can be told by
 * measuring its pitch. The controller's object outlives scene loads, and each song says whether it
 * suits the garage or the race. Samples arrive from a worker thread, so tests that listen first
 * run frames until the source plays. Two clocks are involved: rendering moves the position within
 * a song, while frames move the game time that decides when the next song is due.
 */
#include "game/audio/music_controller.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "game/scenes/scene_registry.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/game/vehicle/car_test_support.h"

namespace Korvane {
namespace {

// One second at 44100 samples per second. A whole number of hertz fits whole cycles into it, so
// the clip loops without a click.
std::shared_ptr<const Engine::AudioClip> Tone(float hz) {
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(Engine::Synth::kTwoPi * hz * static_cast<float>(i) / 44100.0f);
    return Engine::Synth::MakeClip("tone", std::move(s));
}

class MusicControllerTest : public CarTest::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        Engine::AudioMixer::ResetForTests();
        Engine::SceneManager::RegisterScene(1, kMenuSceneName, {});
        Engine::SceneManager::RegisterScene(2, kGameSceneName, {});
        Engine::GameObject* holder = Engine::GameObject::Create("Music");
        // The tests load scenes while holding the `music` pointer, which would dangle if the
        // holder went away with the old scene.
        Engine::GameObject::DontDestroyOnLoad(holder);
        music = holder->AddComponent<MusicController>();
        music->loadSongs = true;
        // The order matters: the tests expect index 0 for the garage song and 1 for the race song.
        music->musicClips = {Song("garage", 220.0f, true, false), Song("race", 440.0f, false, true)};
    }

    MusicClip Song(const std::string& name, float hz, bool garage, bool race) {
        MusicClip clip;
        clip.clip = name;
        // The stated length is separate from the one second of samples: the source loops the tone,
        // and this number sets when the next song is due.
        clip.length = 30.0f;
        clip.playInGarage = garage;
        clip.playInGameplay = race;
        auto samples = Tone(hz);
        clip.load = [this, samples] {
            // Counted on the worker thread, hence the atomic. The lambda holds the fixture's
            // `this`, so it must not run after the fixture is gone.
            ++loads;
            return SongSamples{samples};
        };
        return clip;
    }

    // The song is made on a worker thread; frames go on until it plays.
    void UntilPlaying() {
        // The short sleep gives the worker real time, about two seconds over 2000 rounds, since
        // frames alone could run out before the song is made.
        for (int i = 0; i < 2000 && !(music->Source() && music->Source()->isPlaying()); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(music->Source()->isPlaying());
    }
    float HeardPitch() {
        // This first stretch is thrown away so that the start of the song does not disturb the
        // measurement.
        Engine::AudioMixer::Render(0.05f);
        return Engine::AudioTest::DominantFrequency(Engine::AudioTest::Left(Engine::AudioMixer::Render(0.1f)), 100, 1000);
    }

    MusicController* music = nullptr;
    std::atomic<int> loads{0};
};

TEST_F(MusicControllerTest, TheMusicChangesWithTheScene) {
    Engine::SceneManager::LoadScene(1);
    Frames(1);
    music->StartMusic();
    UntilPlaying();
    EXPECT_EQ(music->CurrentClip(), 0);
    EXPECT_FLOAT_EQ(music->Source()->volume, 0.2f);
    EXPECT_NEAR(HeardPitch(), 220.0f, 4.0f);

    Engine::SceneManager::LoadScene(2);
    Frames(1);
    // The scene change alone halves the volume; the new song comes only with the StartMusic below.
    EXPECT_FLOAT_EQ(music->Source()->volume, 0.1f);
    music->StartMusic();
    UntilPlaying();
    EXPECT_EQ(music->CurrentClip(), 1);
    EXPECT_NEAR(HeardPitch(), 440.0f, 8.0f);
    EXPECT_TRUE(music->Source()->loop);
}

TEST_F(MusicControllerTest, SwitchingMusicOnInTheRaceChoosesOnlyRaceSongs) {
    Engine::SceneManager::LoadScene(2);
    Frames(1);
    // If the choice were even between both songs, ten rounds would all give the race song by
    // chance only once in 1024 runs. No frame runs in between, so the choice is made at once,
    // before any samples are needed.
    for (int i = 0; i < 10; ++i) {
        UserData::SetMusicOn(false);
        EXPECT_FALSE(music->IsPlaying());
        UserData::SetMusicOn(true);
        EXPECT_EQ(music->CurrentClip(), 1);
    }
}

TEST_F(MusicControllerTest, TheNextSongComesOnGameTimeAndWaitsWhilePaused) {
    // With a single song the next one is the same again, so the change shows only as a position
    // back at the start.
    music->musicClips = {Song("only", 220.0f, true, true)};
    music->musicClips[0].length = 1.0f;
    Frames(1);
    UntilPlaying();
    Engine::AudioMixer::Render(0.5f);
    ASSERT_GT(music->Source()->time(), 0.4f);

    Engine::Time::SetTimeScale(0.0f);
    Seconds(2.0);
    EXPECT_GT(music->Source()->time(), 0.4f) << "paused: the song goes on looping, the next one waits";
    Engine::Time::SetTimeScale(1.0f);
    // Just past the song's length of 1 s in game time. Nothing is rendered meanwhile, so without a
    // restart the position would still be near 0.5.
    Seconds(1.1);
    EXPECT_LT(music->Source()->time(), 0.01f) << "the next song started from its beginning";
    EXPECT_EQ(loads.load(), 1) << "a song is made once";
    music->StopMusic();
    EXPECT_FALSE(music->Source()->isPlaying());
    // A call left pending would start the music again after the stop.
    EXPECT_FALSE(music->IsInvoking("PlayRandomSong"));
}

TEST_F(MusicControllerTest, NoSongIsMadeUnlessSomeoneWillHearIt) {
    music->loadSongs = false;
    Frames(3);
    // IsPlaying speaks for the controller, which goes on choosing songs, and not for the source,
    // which stays silent without samples.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GE(music->CurrentClip(), 0);
    EXPECT_EQ(loads.load(), 0);
    EXPECT_FALSE(music->Source()->isPlaying());
}

}  // namespace
}  // namespace Korvane

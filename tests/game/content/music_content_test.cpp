#include "game/content/music_content.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/content/music_synth.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Korvane {
namespace {

using Json = nlohmann::json;

Json SmallSong() {
    return Json::parse(R"({
        "title": "Test Loop", "bpm": 120,
        "instruments": {"pad": {"synth": "pad", "volume": 0.5}, "bass": {"synth": "bass"}, "drums": {"synth": "drums"}},
        "patterns": {"hold": "C:16", "bass": "c0:4 r:4 c1^:8", "beat": "k+h:4 s:4 k:4 s!:4"},
        "sections": [{"bars": 2, "chords": ["A2 C4 E4", "F2 A3 C4"], "play": {"pad": "hold", "bass": "bass", "drums": "beat"}}]
    })");
}

TEST(MusicScoreTest, NoteNamesBecomeNoteNumbers) {
    struct Case {
        const char* name;
        int midi;
    } good[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127}};
    for (const Case& c : good) {
        int midi = -1;
        EXPECT_TRUE(ParseNoteName(c.name, midi)) << c.name;
        EXPECT_EQ(midi, c.midi) << c.name;
    }
    for (const char* bad : {"H4", "C", "C44", "c4", "", "E#"}) {
        int midi = 0;
        EXPECT_FALSE(ParseNoteName(bad, midi)) << bad;
    }
}

TEST(MusicScoreTest, PatternsFollowTheBarsChordsAndRepeatOverTheSection) {
    Score score;
    ASSERT_TRUE(ParseScore(SmallSong(), "test", score));
    EXPECT_DOUBLE_EQ(score.length, 4.0) << "two bars of 4/4 at 120 BPM";
    const auto& bass = score.instruments.at("bass").notes;
    ASSERT_EQ(bass.size(), 4u);
    EXPECT_FLOAT_EQ(bass[0].midi, 45.0f);  // A2, the first bar's root
    EXPECT_DOUBLE_EQ(bass[0].start, 0.0);
    EXPECT_DOUBLE_EQ(bass[0].length, 0.5);
    EXPECT_FLOAT_EQ(bass[1].midi, 72.0f);  // C4 an octave up
    EXPECT_DOUBLE_EQ(bass[1].start, 1.0);
    EXPECT_FLOAT_EQ(bass[2].midi, 41.0f);  // F2 in the second bar
    EXPECT_DOUBLE_EQ(bass[2].start, 2.0);
    const auto& pad = score.instruments.at("pad").notes;
    ASSERT_EQ(pad.size(), 4u) << "the chord above its root, each bar";
    const auto& drums = score.instruments.at("drums").notes;
    ASSERT_EQ(drums.size(), 10u);
    EXPECT_FLOAT_EQ(drums[4].velocity, 1.0f) << "an accented snare";
}

TEST(MusicScoreTest, BadSongsSayWhatToFix) {
    struct Case {
        const char* path;
        Json value;
        const char* message;
    } cases[] = {
        {"/title", "", "\"title\""},
        {"/bpm", 0, "\"bpm\""},
        {"/patterns/bass", "c0:x", "pattern \"bass\""},
        {"/patterns/beat", "k+q:4", "no drum"},
        {"/sections/0/play/bass", "missing", "unknown pattern"},
        {"/sections/0/chords/0", "A2 Q4", "chord"},
        {"/sections/0/bars", 0, "\"bars\""},
    };
    for (const Case& c : cases) {
        Json song = SmallSong();
        song[Json::json_pointer(c.path)] = c.value;
        Engine::Log::ClearErrors();
        Score score;
        EXPECT_FALSE(ParseScore(song, "assets/music/x.json", score)) << c.path;
        ASSERT_EQ(Engine::Log::Errors().size(), 1u) << c.path;
        EXPECT_NE(Engine::Log::Errors()[0].find(c.message), std::string::npos) << Engine::Log::Errors()[0];
        EXPECT_NE(Engine::Log::Errors()[0].find("assets/music/x.json"), std::string::npos);
    }
    Engine::Log::ClearErrors();
}

TEST(MusicScoreTest, TheGameHasTwoToThreeMinuteSongsForTheGarageAndTheRace) {
    const std::vector<MusicClip> list = MusicList();
    int garage = 0, race = 0;
    for (const MusicClip& song : list) {
        EXPECT_GE(song.length, 120.0f) << song.clip;
        EXPECT_LE(song.length, 180.0f) << song.clip;
        EXPECT_TRUE(song.load) << song.clip;
        garage += song.playInGarage;
        race += song.playInGameplay;
    }
    EXPECT_GE(garage, 2);
    EXPECT_GE(race, 2);
    EXPECT_TRUE(Engine::Log::Errors().empty());
}

TEST(MusicSynthTest, ASongLoopsWithItsLastNotesRingingIntoItsStart) {
    Score score;
    ASSERT_TRUE(ParseScore(SmallSong(), "test", score));
    const auto clip = RenderScore(score);
    ASSERT_EQ(clip->channels, 2);
    ASSERT_EQ(clip->samples.size(), static_cast<size_t>(4.0 * 44100) * 2);
    // The pad's release from the last bar is heard under the first beat, so the seam has no drop.
    float start = 0.0f;
    for (size_t i = 0; i < 200; ++i) start = std::max(start, std::fabs(clip->samples[i]));
    EXPECT_GT(start, 0.01f);
    float biggestStep = 0.0f;
    for (size_t i = 2; i < clip->samples.size(); i += 2)
        biggestStep = std::max(biggestStep, std::fabs(clip->samples[i] - clip->samples[i - 2]));
    EXPECT_LE(std::fabs(clip->samples.back() - clip->samples[1]), biggestStep);
}

TEST(MusicSynthTest, ASongIsCachedAndADamagedCacheIsMadeAgain) {
    Engine::StorageTest::TempFolder cache;
    Score score;
    ASSERT_TRUE(ParseScore(SmallSong(), "test", score));
    const auto made = LoadOrRenderSong(score, "key", cache.path);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(cache / "music")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".pcm");

    // Songs are held in 16 bits, made or read: minutes of float samples would double the memory.
    EXPECT_TRUE(made->samples.empty());
    ASSERT_EQ(made->sampleCount(), static_cast<size_t>(4.0 * 44100) * 2);
    const auto read = LoadOrRenderSong(score, "key", cache.path);
    EXPECT_TRUE(read->samples.empty());
    ASSERT_EQ(read->sampleCount(), made->sampleCount());
    for (size_t i = 0; i < made->sampleCount(); i += 997) ASSERT_EQ(read->Sample(i), made->Sample(i));

    std::filesystem::resize_file(files[0], std::filesystem::file_size(files[0]) / 2);
    const auto again = LoadOrRenderSong(score, "key", cache.path);
    EXPECT_EQ(again->sampleCount(), made->sampleCount());
    EXPECT_EQ(std::filesystem::file_size(files[0]), 24 + made->sampleCount() * 2) << "the cache was written anew";

    LoadOrRenderSong(score, "changed notes", cache.path);
    size_t count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cache / "music")) ++count;
    EXPECT_EQ(count, 2u) << "changed note data never reads the old file";
}

}  // namespace
}  // namespace Korvane

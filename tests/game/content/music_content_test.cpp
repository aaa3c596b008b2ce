/*
 * Follows a song from its JSON text to playable samples. ParseScore turns patterns and chords into
 * timed notes, RenderScore mixes them into a looping stereo clip, and LoadOrRenderSong keeps the
 * result in a cache file chosen by a key. The tests share one tiny song whose timings can be
 * worked out by hand, and the cache tests use a temporary folder each. Parsing reports mistakes in
 * the global error log, so tests that count errors clear it first, while cache trouble comes back
 * in the song's own warning.
 */
#include "game/content/music_content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/content/music_synth.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Korvane {
namespace {

using Json = nlohmann::json;

// At 120 BPM a beat lasts 0.5 s and a bar 2 s. A pattern length of 16 fills a bar, so ":4" is one
// beat. In "c0:4 r:4 c1^:8" the root sounds at 0 s, a rest follows, and the second chord note
// sounds an octave up at 1 s.
Json SmallSong() {
    return Json::parse(R"({
        "title": "Test Loop", "bpm": 120,
        "instruments": {"pad": {"synth": "pad", "volume": 0.5}, "bass": {"synth": "bass"}, "drums": {"synth": "drums"}},
        "patterns": {"hold": "C:16", "bass": "c0:4 r:4 c1^:8", "beat": "k+h:4 s:4 k:4 s!:4"},
        "sections": [{"bars": 2, "chords": ["A2 C4 E4", "F2 A3 C4"], "play": {"pad": "hold", "bass": "bass", "drums": "beat"}}]
    })");
}

TEST(MusicScoreTest, NoteNamesBecomeNoteNumbers) {
    // The number is 12 * (octave + 1) plus the semitone within the octave: F#3 is 48 + 6 = 54 and
    // Bb2 is 36 + 10 = 46. C-1 and G9 are the two ends of the range, 0 and 127.
    struct Case {
        const char* name;
        int midi;
    } good[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127}};
    for (const Case& c : good) {
        // Starts at -1 because 0 is a real result, for C-1.
        int midi = -1;
        EXPECT_TRUE(ParseNoteName(c.name, midi)) << c.name;
        EXPECT_EQ(midi, c.midi) << c.name;
    }
    // In order: no such letter, no octave, octave out of range, lower case, empty, and a sharp
    // without an octave.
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
    // Each bar has five hits, because "k+h" strikes two drums at once; two bars make ten.
    ASSERT_EQ(drums.size(), 10u);
    // Index 4 is the fifth hit of the first bar, the one written "s!".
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
        // Each case spoils one value of a fresh song, so the message can come from that mistake
        // alone.
        song[Json::json_pointer(c.path)] = c.value;
        Engine::Log::ClearErrors();
        Score score;
        EXPECT_FALSE(ParseScore(song, "assets/music/x.json", score)) << c.path;
        // One mistake must give exactly one log entry, which also makes the index below valid.
        ASSERT_EQ(Engine::Log::Errors().size(), 1u) << c.path;
        EXPECT_NE(Engine::Log::Errors()[0].find(c.message), std::string::npos) << Engine::Log::Errors()[0];
        EXPECT_NE(Engine::Log::Errors()[0].find("assets/music/x.json"), std::string::npos);
    }
    // The errors were provoked on purpose; the log is shared, and the next test expects it to be
    // empty.
    Engine::Log::ClearErrors();
}

TEST(MusicScoreTest, TheGameHasTwoToThreeMinuteSongsForTheGarageAndTheRace) {
    const std::vector<MusicClip> list = MusicList();
    int garage = 0, race = 0;
    for (const MusicClip& song : list) {
        EXPECT_GE(song.length, 120.0f) << song.clip;
        EXPECT_LE(song.length, 180.0f) << song.clip;
        // Only the presence of a loader is checked; no full-length song is rendered here.
        EXPECT_TRUE(song.load) << song.clip;
        // The flags add as 0 or 1, and a song may count for both places.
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
    // Four seconds at 44100 frames with two channels is 352800 interleaved samples. The clip has
    // no extra room for notes that ring past the end.
    ASSERT_EQ(clip->samples.size(), static_cast<size_t>(4.0 * 44100) * 2);
    // The pad's release from the last bar is heard under the first beat, so the seam has no drop.
    float start = 0.0f;
    // 200 samples are 100 stereo frames, about 2 ms.
    for (size_t i = 0; i < 200; ++i) start = std::max(start, std::fabs(clip->samples[i]));
    EXPECT_GT(start, 0.01f);
    float biggestStep = 0.0f;
    // Neighbours of the same channel are two samples apart; this walks the left channel.
    for (size_t i = 2; i < clip->samples.size(); i += 2)
        biggestStep = std::max(biggestStep, std::fabs(clip->samples[i] - clip->samples[i - 2]));
    // The last sample and sample 1 both belong to the right channel, so this is the jump heard
    // when the loop restarts. It may not exceed the largest step found inside the song.
    EXPECT_LE(std::fabs(clip->samples.back() - clip->samples[1]), biggestStep);
}

// The music folder must exist or the iterator throws, so call this after a song has been cached.
// The order of the files is unspecified.
std::vector<std::filesystem::path> CacheFiles(const Engine::StorageTest::TempFolder& cache) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(cache / "music")) files.push_back(e.path());
    return files;
}

TEST(MusicSynthTest, ASongIsCachedAndPlaysFromItsFile) {
    Engine::StorageTest::TempFolder cache;
    Score score;
    ASSERT_TRUE(ParseScore(SmallSong(), "test", score));
    // The uncached float render is the reference for what the file must play back.
    const auto whole = RenderScore(score);
    Engine::StorageTest::LogCapture log;
    const SongSamples made = LoadOrRenderSong(score, "key", cache.path);
    const auto files = CacheFiles(cache);
    ASSERT_EQ(files.size(), 1u) << "the render's spill and temp files are gone";
    EXPECT_EQ(files[0].extension(), ".pcm");
    EXPECT_EQ(made.warning, "") << "a first render is no problem";

    // Songs play from the file a block at a time: minutes of samples are never held.
    for (const SongSamples& song : {made, LoadOrRenderSong(score, "key", cache.path)}) {
        // The first song was just rendered and the second is found under the same key; both must
        // stream.
        ASSERT_TRUE(song.clip && song.clip->stream);
        EXPECT_TRUE(song.clip->samples.empty() && song.clip->samples16.empty());
        ASSERT_EQ(song.clip->sampleCount(), whole->samples.size());
        // The file holds 16-bit samples, so the reference is rounded the same way and can be
        // compared exactly: 0.5 becomes 16384 / 32767. The odd step of 7 visits both channels.
        for (size_t i = 0; i < whole->samples.size(); i += 7)
            ASSERT_EQ(song.clip->Sample(i), std::lround(std::clamp(whole->samples[i], -1.0f, 1.0f) * 32767.0f) / 32767.0f) << i;
    }
    // A 32-byte header, then two bytes for each sample: 705632 bytes for this song.
    EXPECT_EQ(std::filesystem::file_size(files[0]), 32 + whole->samples.size() * 2);

    // The score is the same; the key alone makes this a different cache entry.
    LoadOrRenderSong(score, "changed notes", cache.path);
    EXPECT_EQ(CacheFiles(cache).size(), 2u) << "changed note data never reads the old file";
    EXPECT_TRUE(log.warnings.empty());
}

TEST(MusicSynthTest, ADamagedCacheFileIsMadeAgainAndSaysSo) {
    Score score;
    ASSERT_TRUE(ParseScore(SmallSong(), "test", score));
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        const char* said;
    } cases[] = {
        {"cut short", [](const auto& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }, "wrong size"},
        {"header only", [](const auto& f) { std::filesystem::resize_file(f, 32); }, "wrong size"},
        {"empty", [](const auto& f) { std::filesystem::resize_file(f, 0); }, "too short"},
        {"a sample flipped",
         [](const auto& f) {
             // Opening for both reading and writing keeps the contents; writing alone would empty
             // the file.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // Byte 1000 lies past the header, among the samples. The size stays right, so only a
             // check of the contents can notice the change.
             io.seekp(1000);
             io.put('\x5a');
         },
         "damaged"},
        {"another format's file",
         [](const auto& f) {
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // Overwrites the first six bytes and leaves the length as it was.
             io.write("KDPCM1", 6);
         },
         "another format"},
    };
    for (const Case& c : cases) {
        Engine::StorageTest::TempFolder cache;
        const SongSamples first = LoadOrRenderSong(score, "key", cache.path);
        std::vector<float> heard;
        // Taken before the damage, so the remade song can be compared with what was first heard.
        // The odd step covers both channels.
        for (size_t i = 0; i < first.clip->sampleCount(); i += 501) heard.push_back(first.clip->Sample(i));
        const auto file = CacheFiles(cache).at(0);
        const auto size = std::filesystem::file_size(file);
        c.damage(file);
        const SongSamples again = LoadOrRenderSong(score, "key", cache.path);
        EXPECT_NE(again.warning.find(c.said), std::string::npos) << c.what << ": " << again.warning;
        EXPECT_NE(again.warning.find(file.string()), std::string::npos) << c.what;
        ASSERT_TRUE(again.clip && again.clip->stream) << c.what;
        EXPECT_EQ(std::filesystem::file_size(file), size) << c.what << ": the cache was written anew";
        for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(again.clip->Sample(i * 501), heard[i]) << c.what;
        // A third load without a warning shows that the replacement file is accepted.
        EXPECT_EQ(LoadOrRenderSong(score, "key", cache.path).warning, "") << c.what << ": the new file is trusted";
    }
}

TEST(MusicSynthTest, WithoutAWritableCacheFolderTheSongIsHeldInMemory) {
    Engine::StorageTest::TempFolder cache;
    Score score;
    ASSERT_TRUE(ParseScore(SmallSong(), "test", score));
    // A file where the folder should be: nothing can be written below it, even by root.
    Engine::StorageTest::WriteRaw(cache / "blocked", "not a folder");
    const SongSamples song = LoadOrRenderSong(score, "key", cache / "blocked");
    ASSERT_TRUE(song.clip);
    // The song still plays, but from 16-bit samples in memory instead of a stream.
    EXPECT_FALSE(song.clip->stream);
    EXPECT_EQ(song.clip->samples16.size(), static_cast<size_t>(4.0 * 44100) * 2);
    EXPECT_NE(song.warning.find("cannot be written"), std::string::npos) << song.warning;
    // The failed attempt may leave nothing behind, not even a temporary file.
    EXPECT_EQ(cache.Entries(), std::vector<std::string>{"blocked"});
}

}  // namespace
}  // namespace Korvane

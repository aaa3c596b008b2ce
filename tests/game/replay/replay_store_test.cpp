// The replays folder keeps the last races and the best run of each mode and road.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/replay/build_id.h"
#include "game/replay/replay_store.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Korvane {
namespace {

// Tests how ReplayStore fills and prunes its folder, with the fixture's helpers working in a
// temporary one. The races built here carry this build's id, because Best refuses a replay of
// another build. Keep stores a race under a chosen end time; Kept then reads back the file names
// and BestScore the score of the best run. The last test compares figures directly and touches no
// files.
Replay Race(int64_t score, GameMode mode = GameMode::NormalDrive, RoadType road = RoadType::Highway) {
    Replay r;
    r.buildId = std::string(BuildId());
    r.mode = mode;
    r.road = road;
    r.car.id = "car";
    r.frames = {{1.0 / 30.0, {}}};
    r.poses = {{0, 0, 0, 0}};
    r.figures.score = score;
    return r;
}

class ReplayStoreTest : public ::testing::Test {
protected:
    // Keeps a race ending `second` seconds into the day.
    void Keep(const Replay& r, int64_t second) {
        std::string error;
        ASSERT_TRUE(ReplayStore::Keep(folder.path, r, 1798070400000 + second * 1000 + 5, error)) << error;
    }
    // Iterating a folder that does not exist throws, so something must have been kept first. The
    // iteration order is unspecified, hence the sort, which puts "best-" names ahead of "race-"
    // names.
    std::vector<std::string> Kept() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(ReplayStore::Folder(folder.path)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A result of -1 means no usable best; the races here score above zero, so the two cannot be
    // confused.
    int64_t BestScore(GameMode mode = GameMode::NormalDrive, RoadType road = RoadType::Highway) const {
        auto best = ReplayStore::Best(folder.path, mode, road);
        return best ? best->figures.score : -1;
    }

    Engine::StorageTest::TempFolder folder;
};

TEST_F(ReplayStoreTest, KeepsTheLastTenRacesAndTheBestOfEachModeAndRoad) {
    const int64_t scores[] = {500, 80, 9000, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (int i = 0; i < 12; ++i) Keep(Race(scores[i]), i);
    Keep(Race(5, GameMode::TimeAttack, RoadType::HighwayNight), 12);

    // Thirteen races leave ten race files and two bests. The 9000 run, which ended in second 2,
    // has lost its race file and lives on only as the best. The time attack's 5 is a best of its
    // own, not measured against 9000.
    const std::vector<std::string> names = Kept();
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[0], "best-NormalDrive-Highway.kvreplay");
    EXPECT_EQ(names[1], "best-TimeAttack-HighwayNight.kvreplay");
    // The three oldest went: the tenth-last race is the fourth of the normal drives.
    EXPECT_EQ(names[2], "race-20261224-000003-005.kvreplay");
    EXPECT_EQ(names[11], "race-20261224-000012-005.kvreplay");
    EXPECT_EQ(BestScore(), 9000);
    EXPECT_EQ(BestScore(GameMode::TimeAttack, RoadType::HighwayNight), 5);
    EXPECT_EQ(BestScore(GameMode::FreeRoaming, RoadType::Highway), -1);
}

TEST_F(ReplayStoreTest, TwoRacesInTheSameMillisecondKeepBoth) {
    Keep(Race(1), 0);
    Keep(Race(2), 0);
    // Text order puts "-2" before the plain name, as '-' comes before '.'. Both races share one
    // best file.
    EXPECT_EQ(Kept(), (std::vector<std::string>{"best-NormalDrive-Highway.kvreplay", "race-20261224-000000-005-2.kvreplay",
                                                "race-20261224-000000-005.kvreplay"}));
}

TEST_F(ReplayStoreTest, ABestThatCannotBeRacedAgainstGivesWay) {
    struct Case {
        const char* what;
        std::string bestBytes;
    };
    // The high score shows that the file gives way because of its build and not by being beaten: 3
    // could not beat 1000000.
    Replay otherBuild = Race(1000000);
    otherBuild.buildId = "another build";
    const Case cases[] = {{"damaged", "KVRP\x01garbage"}, {"of another build", EncodeReplay(otherBuild)}};
    for (const Case& c : cases) {
        Engine::StorageTest::TempFolder fresh;
        std::filesystem::create_directories(ReplayStore::Folder(fresh.path));
        const std::string best = ReplayStore::Folder(fresh.path) + "/" + ReplayStore::BestFileName(GameMode::NormalDrive, RoadType::Highway);
        std::ofstream(best, std::ios::binary) << c.bestBytes;
        EXPECT_FALSE(ReplayStore::Best(fresh.path, GameMode::NormalDrive, RoadType::Highway)) << c.what;
        std::string error;
        ASSERT_TRUE(ReplayStore::Keep(fresh.path, Race(3), 1798070400000, error)) << error;
        auto kept = ReplayStore::Best(fresh.path, GameMode::NormalDrive, RoadType::Highway);
        ASSERT_TRUE(kept) << c.what;
        EXPECT_EQ(kept->figures.score, 3) << c.what;
    }
}

TEST_F(ReplayStoreTest, OfTwoRacesEndingInTheSameMillisecondTheLaterIsKeptLonger) {
    // The file names checked below rest on kRacesKept being ten and have to change with it.
    for (int i = 0; i < ReplayStore::kRacesKept - 1; ++i) Keep(Race(1), 0);
    // Ten races, all in one millisecond: "race-...", "race-...-2" up to "-10"; one more drops the first.
    Keep(Race(1), 0);
    Keep(Race(1), 0);
    // In text order "-10" comes before "-2" and would pass for the oldest, so age has to follow
    // the number, with the unnumbered file first.
    const std::vector<std::string> names = Kept();
    EXPECT_EQ(std::count(names.begin(), names.end(), "race-20261224-000000-005.kvreplay"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "race-20261224-000000-005-11.kvreplay"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "race-20261224-000000-005-2.kvreplay"), 1);
}

TEST(ReplayStoreBeatsTest, HigherScoreThenLongerDistance) {
    ReplayFigures a, b;
    a.score = 10;
    b.score = 9;
    b.distance = 1e6f;
    EXPECT_TRUE(ReplayStore::Beats(a, b));
    EXPECT_FALSE(ReplayStore::Beats(b, a));
    // With the scores level at 10, b wins by its distance of 1e6. Equal figures do not beat each
    // other.
    b.score = 10;
    EXPECT_TRUE(ReplayStore::Beats(b, a));
    EXPECT_FALSE(ReplayStore::Beats(a, a));
}

}  // namespace
}  // namespace Korvane

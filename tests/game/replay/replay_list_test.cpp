/*
 * Tests the list of kept replays and what happens when a replay cannot be played. Keep writes
 * races through ReplayStore into the fixture's folder; Rows then builds the list from that folder
 * on a canvas and reads back the row names, which are the replays' file names. Races therefore
 * have to be kept before Rows is called. The last test goes round the list and hands paths
 * straight to ReplayViewer::Watch.
 */
#include "game/replay/replay_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/replay/build_id.h"
#include "game/replay/replay_store.h"
#include "game/replay/replay_viewer.h"
#include "game/ui/ui_theme.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

Replay Race(int64_t score, GameMode mode = GameMode::NormalDrive, RoadType road = RoadType::Highway) {
    Replay r;
    r.buildId = std::string(BuildId());
    r.mode = mode;
    r.road = road;
    r.car.id = "car";
    r.frames = {{1.0 / 30.0, {}}};
    r.poses = {{0, 0, 0, 0}};
    r.figures.score = score;
    r.figures.distance = 1500.0f * score;
    return r;
}

class ReplayListTest : public Testing::GameTest {
protected:
    // A race ending `second` seconds into a day of 2026.
    void Keep(const Replay& r, int64_t second) {
        std::string error;
        // A failed assertion leaves only this helper; the calling test goes on with the race
        // missing.
        ASSERT_TRUE(ReplayStore::Keep(folder.path, r, 1798070400000 + second * 1000 + 5, error)) << error;
    }
    std::vector<std::string> Rows() {
        Engine::GameObject* canvas = UiTheme::MakeCanvas(*Engine::SceneManager::GetActiveScene(), "Garage", 0)->gameObject();
        BuildReplayList(*Engine::SceneManager::GetActiveScene(), canvas, folder.path);
        Engine::Transform* content = canvas->transform()->Find("ReplayList/Viewport/Content");
        std::vector<std::string> names;
        // Without the content object the result is empty, so the caller's comparison fails instead
        // of a null pointer being followed.
        if (!content) return names;
        for (int i = 0; i < content->childCount(); ++i) names.push_back(content->GetChild(i)->gameObject()->name());
        return names;
    }
};

TEST_F(ReplayListTest, ListsTheKeptRacesNewestFirstThenTheBestRunsEachWithAWatchButton) {
    Keep(Race(1), 0);
    Keep(Race(3), 5);
    Keep(Race(2), 5);  // the same millisecond: "-2"
    Keep(Race(1, GameMode::TimeAttack, RoadType::HighwayNight), 9);
    std::ofstream(ReplayStore::Folder(folder.path) + "/race-20260101-000000-000.kvreplay") << "not a replay";

    const std::vector<std::string> rows = Rows();
    // The "-2" file leads its pair because it was kept later. Sorting the names as plain text in
    // reverse would put it second, since '-' sorts before '.'. The unreadable file gets no row.
    EXPECT_EQ(rows, (std::vector<std::string>{"race-20261224-000009-005.kvreplay", "race-20261224-000005-005-2.kvreplay",
                                              "race-20261224-000005-005.kvreplay", "race-20261224-000000-005.kvreplay",
                                              "best-NormalDrive-Highway.kvreplay", "best-TimeAttack-HighwayNight.kvreplay"}));
    Engine::GameObject* row = Engine::GameObject::Find("Garage/ReplayList/Viewport/Content/best-NormalDrive-Highway.kvreplay");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->transform()->Find("WatchButton")->gameObject()->GetComponent<Engine::Button>(), nullptr);
    EXPECT_EQ(row->transform()->Find("Detail")->gameObject()->GetComponent<Engine::Text>()->text,
              "3 <sprite=1>   3.0 km   best run");
}

TEST_F(ReplayListTest, WithNothingKeptOneLineSaysSo) {
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Empty"}));
}

TEST_F(ReplayListTest, WatchingAFileThatCannotBePlayedSaysWhyAndOpensNothing) {
    const std::string damaged = folder.path + "/damaged.kvreplay";
    std::ofstream(damaged) << "not a replay";
    // A file that exists but is no replay and a path with no file behind it must both fail with
    // the same words.
    for (const std::string& path : {damaged, folder.path + "/missing.kvreplay"}) {
        std::string error;
        EXPECT_FALSE(ReplayViewer::Watch(path, error));
        EXPECT_NE(error.find("cannot be played"), std::string::npos) << error;
        EXPECT_FALSE(ReplayViewer::Watching());
    }
}

}  // namespace
}  // namespace Korvane

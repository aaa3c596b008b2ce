/*
 * Runs the static UserData through whole sessions: Initialize reads data.json and the settings
 * store, the setters change values and save, and Restart drops the memory so that the next
 * Initialize must find them on disk. Much is judged by counting. The saveCount in the file and the
 * store's SaveCount show whether a call saved, and how often. The remaining tests cover side
 * effects on the engine, lists and cars shared with the record, damaged files, interrupted saves
 * and values at their limits.
 */
#include "game/profile/user_data.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/post_process_layer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/settings_store.h"
#include "game/profile/save_file.h"
#include "game/audio/music_controller.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

using Engine::StorageTest::LogCapture;
using ProfileTest::Car;
using ProfileTest::ExpectSameCar;
using ProfileTest::FullProfile;

// A new record starts with a count of 1, so the 4 here means that the first start saved three
// times. The funds text is the Base64 of 6000.
constexpr const char* kFirstStartFile =
    R"({"saveCount":4,"steering":1,"funds":"NjAwMA==","autoGears":false,"carData":[],"RoadsUnlocked":[0,0,0,0],"SpinCarsUnlocked":[]})";

class UserDataTest : public ProfileTest::ProfileFixture {};

TEST_F(UserDataTest, AFirstStartWritesTheNewProfileExactly) {
    UserData::Initialize();
    // Compared as text, so a change in the number of start-up saves shows up here as well as a
    // change of content.
    EXPECT_EQ(DataFile(), kFirstStartFile);
    EXPECT_EQ(UserData::Funds(), 6000);
    EXPECT_EQ(UserData::Steering(), SteeringType::Tilt);
    EXPECT_FALSE(UserData::AutoChangeGears());
    EXPECT_TRUE(UserData::MusicOn());
    EXPECT_TRUE(UserData::SoundsOn());
    EXPECT_EQ(UserData::GfxQuality(), UserData::kAutoQuality);
    EXPECT_EQ(Engine::Application::qualityLevel(), 3) << "automatic, with no renderer: the GPU level";
    EXPECT_FALSE(UserData::PostProcessingOn());
    EXPECT_EQ(*UserData::RoadsUnlocked, (std::vector<int>{0, 0, 0, 0}));

    auto& store = Engine::Settings();
    EXPECT_EQ(store.GetString(SettingsKeys::kMusicOn), "True");
    EXPECT_EQ(store.GetString(SettingsKeys::kSoundsOn), "True");
    EXPECT_EQ(store.GetInt(SettingsKeys::kGfxQuality), UserData::kAutoQuality);
    EXPECT_FALSE(store.HasKey(SettingsKeys::kPostProcessingOn)) << "false is the held start value: no write";
    EXPECT_TRUE(KeptAside().empty());
}

TEST_F(UserDataTest, AnyGetterLoadsTheProfileFirst) {
    // Nothing called Initialize before this line: the getter did it, including the saves of a
    // first start.
    EXPECT_EQ(UserData::Funds(), 6000);
    EXPECT_TRUE(UserData::IsInitialized());
    EXPECT_EQ(DataFile(), kFirstStartFile);
}

TEST_F(UserDataTest, TheNextStartKeepsTheCoinsAndCountsItsSaves) {
    UserData::Initialize();
    Restart();
    UserData::Initialize();
    EXPECT_EQ(UserData::Funds(), 6000);
    // One save for the steering setter (the held value starts at Buttons) and one for the funds.
    EXPECT_EQ(ReadDataFile().saveCount, 6);
}

// The balance and car ownership in the file before the start, and the balance expected after it.
struct StartBalanceCase {
    const char* name;
    int64_t stored;
    bool ownsACar;
    int64_t expected;
};

class StartBalanceTest : public UserDataTest, public ::testing::WithParamInterface<StartBalanceCase> {};

// The start balance needs both conditions, no car and a balance of zero or less. A stored -50
// becomes 6000 without a car and stays -50 with one.
TEST_P(StartBalanceTest, OnlyAProfileWithoutCarsAndCoinsGetsTheStartBalance) {
    SaveState state;
    state.funds = EncodeFunds(GetParam().stored);
    if (GetParam().ownsACar) state.carData.push_back(std::make_shared<UserCarData>("owned"));
    WriteDataFile(SerializeSaveState(state));

    UserData::Initialize();
    EXPECT_EQ(UserData::Funds(), GetParam().expected);
    // The file has to agree with memory, so a granted start balance is also stored at once.
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, StartBalanceTest,
                         ::testing::Values(StartBalanceCase{"NoCarNoCoins", 0, false, 6000},
                                           StartBalanceCase{"NoCarInDebt", -50, false, 6000},
                                           StartBalanceCase{"NoCarSomeCoins", 1, false, 1},
                                           StartBalanceCase{"CarNoCoins", 0, true, 0},
                                           StartBalanceCase{"CarInDebt", -50, true, -50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataTest, StoredZeroFundsReadAsZero) {
    SaveState state;
    state.funds = "MA==";
    // The car keeps the start balance away. Without it the stored zero would turn into 6000 and
    // hide how zero is read.
    state.carData.push_back(std::make_shared<UserCarData>("owned"));
    WriteDataFile(SerializeSaveState(state));
    EXPECT_EQ(UserData::Funds(), 0);
}

// The setters of steering and gears save, and every save writes the records: they must be read first.
class RecordsTest : public UserDataTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// The four combinations decide which setters save during the second start. Steering saves when it
// differs from the held Buttons, and gears save when they are on.
TEST_P(RecordsTest, RecordsSurviveARestartWhateverTheSettings) {
    auto [steering, autoGears] = GetParam();
    UserData::Initialize();
    // Assigning to Records changes memory only; the SaveState call after it brings the three
    // values to disk.
    UserData::Records = {111, 2222, 33333};
    UserData::SaveState();
    UserData::SetSteering(static_cast<SteeringType>(steering));
    UserData::SetAutoChangeGears(autoGears);
    Restart();

    UserData::Initialize();
    EXPECT_EQ(UserData::Records, (std::array<int, 3>{111, 2222, 33333}));
    auto& store = Engine::Settings();
    // The array's order is fixed by these keys: free roaming first, then normal, then time attack.
    EXPECT_EQ(store.GetInt(SettingsKeys::kFreeRoamingRecord), 111);
    EXPECT_EQ(store.GetInt(SettingsKeys::kNormalRecord), 2222);
    EXPECT_EQ(store.GetInt(SettingsKeys::kTimeAttackRecord), 33333);
}

INSTANTIATE_TEST_SUITE_P(Settings, RecordsTest, ::testing::Combine(::testing::Values(0, 1), ::testing::Bool()));

TEST_F(UserDataTest, SettingFundsToTheirOwnValueStillSaves) {
    UserData::Initialize();
    UserData::SetFunds(2500);
    // The file's own count is the measure, so a save that was skipped or done twice would both be
    // noticed.
    const int saves = ReadDataFile().saveCount;
    UserData::SetFunds(2500);
    EXPECT_EQ(ReadDataFile().saveCount, saves + 1);
    // LastFunds is the balance before the latest set. The second call replaced 2500 by 2500, and
    // after the change to 100 it is still 2500.
    EXPECT_EQ(UserData::LastFunds(), 2500);
    UserData::SetFunds(100);
    EXPECT_EQ(UserData::LastFunds(), 2500);
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(100));
}

TEST_F(UserDataTest, SettingsEqualToTheHeldValueWriteNothing) {
    UserData::Initialize();
    auto& store = Engine::Settings();
    // Both counters are taken after Initialize, so the saves of the start itself do not count. The
    // setters below repeat the values a first start leaves in place.
    const int storeSaves = store.SaveCount();
    const int fileSaves = ReadDataFile().saveCount;

    UserData::SetMusicOn(true);
    UserData::SetSoundsOn(true);
    UserData::SetGfxQuality(UserData::kAutoQuality);
    UserData::SetPostProcessingOn(false);
    UserData::SetSteering(SteeringType::Tilt);
    UserData::SetAutoChangeGears(false);
    EXPECT_EQ(store.SaveCount(), storeSaves);
    EXPECT_EQ(ReadDataFile().saveCount, fileSaves);
    EXPECT_FALSE(store.HasKey(SettingsKeys::kPostProcessingOn));
}

TEST_F(UserDataTest, EachSettingIsStoredAndFlushedAtOnce) {
    UserData::Initialize();
    auto& store = Engine::Settings();
    // Raised by one before each comparison, so a setter has to flush the store exactly once.
    int saves = store.SaveCount();
    UserData::SetMusicOn(false);
    EXPECT_EQ(store.GetString(SettingsKeys::kMusicOn), "False");
    EXPECT_EQ(store.SaveCount(), ++saves);
    UserData::SetSoundsOn(false);
    EXPECT_EQ(store.GetString(SettingsKeys::kSoundsOn), "False");
    EXPECT_EQ(store.SaveCount(), ++saves);
    UserData::SetGfxQuality(1);
    EXPECT_EQ(store.GetInt(SettingsKeys::kGfxQuality), 1);
    EXPECT_EQ(Engine::Application::qualityLevel(), 1);
    EXPECT_EQ(store.SaveCount(), ++saves);
    UserData::SetPostProcessingOn(true);
    EXPECT_EQ(store.GetString(SettingsKeys::kPostProcessingOn), "True");
    EXPECT_EQ(store.SaveCount(), ++saves);

    // Restart is avoided on purpose, as it saves the store itself and would hide a setter that
    // forgot to. What is read below was flushed by the setters.
    Engine::ResetSettingsForTests(SettingsPath());
    UserData::ResetForTests();
    UserData::Initialize();
    EXPECT_FALSE(UserData::MusicOn());
    EXPECT_FALSE(UserData::SoundsOn());
    EXPECT_EQ(UserData::GfxQuality(), 1);
    EXPECT_TRUE(UserData::PostProcessingOn());
}

// A stored rate outside the choices, 45 here, is replaced by 30 with one logged error. The
// display's own rate is passed on as a target of -1 with vertical sync on.
TEST_F(UserDataTest, TheFrameRateIsStoredAndReachesTheApplication) {
    struct Case {
        int chosen;
        int stored;
        int target;  // the application's frame rate
        int vSync;
    };
    for (const Case c : {Case{60, 60, 60, 0}, Case{kFrameRateDisplay, kFrameRateDisplay, -1, 1}, Case{30, 30, 30, 0},
                         Case{45, 30, 30, 0}}) {
        // The cases share one test and thus one folder, so the loop drops the store and the
        // profile by hand before each case.
        Engine::ResetSettingsForTests(SettingsPath());
        UserData::ResetForTests();
        // Application values are static. Without this reset, the vertical sync set by one case
        // would still be there in the next.
        Engine::Application::SetTargetFrameRate(30);
        Engine::Application::SetVSyncCount(0);
        Engine::Settings().SetInt(SettingsKeys::kFrameRate, c.chosen);
        // The choice is put into the store before Initialize, as if an earlier run had left it
        // there.
        Engine::Settings().Save();
        LogCapture log;
        UserData::Initialize();
        EXPECT_EQ(UserData::FrameRate(), c.stored) << c.chosen;
        EXPECT_EQ(Engine::Application::targetFrameRate(), c.target) << c.chosen;
        EXPECT_EQ(Engine::Application::vSyncCount(), c.vSync) << c.chosen;
        EXPECT_EQ(log.errors.size(), c.chosen == c.stored ? 0u : 1u) << c.chosen;
        // The race sets the chosen rate where the start-up's 30 used to be.
        Engine::Application::SetTargetFrameRate(30);
        // Must reach the same target again although the stored setting has not changed, so it
        // cannot skip the work for an equal value.
        UserData::ApplyFrameRate();
        EXPECT_EQ(Engine::Application::targetFrameRate(), c.target) << c.chosen;
    }
    UserData::SetFrameRate(60);
    EXPECT_EQ(Engine::Settings().GetInt(SettingsKeys::kFrameRate), 60);
    // Only the profile is dropped here. The store stays as it is, and the rate must come back from
    // it.
    UserData::ResetForTests();
    UserData::Initialize();
    EXPECT_EQ(UserData::FrameRate(), 60);
    // Leaves the static frame rate at 30 for the tests that run after this one.
    Engine::Application::SetTargetFrameRate(30);
}

// The music player and the camera's post-processing layer follow their settings, and only on a change.
class SettingSideEffectsTest : public UserDataTest {};

TEST_F(SettingSideEffectsTest, MusicStartsAndStopsOnlyWhenTheSettingChanges) {
    UserData::Initialize();
    // Created after Initialize, so the start-up could not have started this player, and the
    // setting is already on.
    auto* music = Engine::GameObject::Create("Music")->AddComponent<MusicController>();
    const int storeSaves = Engine::Settings().SaveCount();
    UserData::SetMusicOn(true);
    // Setting the held value again returns before the side effect, so the silent player stays
    // silent.
    EXPECT_FALSE(music->IsPlaying()) << "already on: not started again";
    EXPECT_EQ(Engine::Settings().SaveCount(), storeSaves);

    // Started directly, because a call to the setter with true would change nothing.
    music->StartMusic();
    ASSERT_TRUE(music->IsPlaying());
    UserData::SetMusicOn(false);
    EXPECT_FALSE(music->IsPlaying());
    UserData::SetMusicOn(true);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SettingSideEffectsTest, PostProcessingSwitchesTheMainCamerasLayer) {
    UserData::Initialize();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    // The tag is what makes this camera the main one, whose layer the setting is meant to reach.
    cameraObject->SetTag(std::string(Engine::Camera::kMainCameraTag));
    cameraObject->AddComponent<Engine::Camera>();
    auto* layer = cameraObject->AddComponent<Engine::PostProcessLayer>();
    // Starts disabled so that the first switch of the setting has a visible effect.
    layer->SetEnabled(false);

    UserData::SetPostProcessingOn(true);
    EXPECT_TRUE(layer->enabled());
    UserData::SetPostProcessingOn(false);
    EXPECT_FALSE(layer->enabled());
    // Brings the layer out of step with the setting. Had the repeated false been applied, it would
    // disable the layer again.
    layer->SetEnabled(true);
    UserData::SetPostProcessingOn(false);
    EXPECT_TRUE(layer->enabled()) << "an unchanged setting leaves the layer alone";
}

TEST_F(UserDataTest, StoredSettingsEqualToTheStartValuesCauseNoSideEffects) {
    auto& store = Engine::Settings();
    store.SetInt(SettingsKeys::kGfxQuality, 0);
    store.SetString(SettingsKeys::kMusicOn, "false");
    store.Save();
    // A level that nothing in the stored data asks for, so it survives only if Initialize leaves
    // the engine's level alone.
    Engine::Application::SetQualityLevel(5);
    SaveState state;
    state.steering = static_cast<int>(SteeringType::Buttons);
    state.funds = EncodeFunds(10);
    // The record is written with its start count of 1, so the 2 expected below allows one save
    // during the start.
    WriteDataFile(SerializeSaveState(state));

    // Stored values equal to the ones held at the start, level 0, music on and music's lower-case
    // text aside, are taken as they are and trigger no setter work.
    UserData::Initialize();
    EXPECT_EQ(Engine::Application::qualityLevel(), 5) << "a stored level 0 does not set the engine's level";
    EXPECT_EQ(Engine::Settings().GetString(SettingsKeys::kMusicOn), "false") << "not rewritten as \"False\"";
    EXPECT_EQ(ReadDataFile().saveCount, 2) << "Buttons steering does not save; only the funds do";
}

TEST_F(UserDataTest, BooleanSettingsParseIgnoringCase) {
    auto& store = Engine::Settings();
    store.SetString(SettingsKeys::kMusicOn, "FALSE");
    store.SetString(SettingsKeys::kSoundsOn, " false ");
    store.SetString(SettingsKeys::kPostProcessingOn, "tRUE");
    UserData::Initialize();
    EXPECT_FALSE(UserData::MusicOn());
    EXPECT_FALSE(UserData::SoundsOn());
    EXPECT_TRUE(UserData::PostProcessingOn());
}

TEST_F(UserDataTest, AnUnreadableBooleanSettingFallsBackToItsDefault) {
    // Neither text is a boolean. Music is on by default and post-processing off, so each setting
    // must end at its own default and not at a common one.
    Engine::Settings().SetString(SettingsKeys::kMusicOn, "yes");
    Engine::Settings().SetString(SettingsKeys::kPostProcessingOn, "1");
    UserData::Initialize();
    EXPECT_TRUE(UserData::MusicOn());
    EXPECT_FALSE(UserData::PostProcessingOn());
}

TEST_F(UserDataTest, AFileWithoutRoadsLoadsFourZerosAndSavesThem) {
    // The record has no road list, so it parses with a null one. Loading must supply a list before
    // the dereference below.
    WriteDataFile(R"({"saveCount":2,"funds":"NTAw","carData":[{"id":"a"}]})");
    UserData::Initialize();
    EXPECT_EQ(*UserData::RoadsUnlocked, (std::vector<int>{0, 0, 0, 0}));
    ASSERT_NE(ReadDataFile().RoadsUnlocked, nullptr);
    EXPECT_EQ(*ReadDataFile().RoadsUnlocked, (std::vector<int>{0, 0, 0, 0}));
    // A missing member is no damage, so the file is completed in place and not moved aside.
    EXPECT_TRUE(KeptAside().empty());
}

// Short lists are filled with zeros and long ones cut: [1] becomes 1, 0, 0, 0 and six ones become
// four.
TEST_F(UserDataTest, RoadListsOfAnotherLengthLoadAsFour) {
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"[]", {0, 0, 0, 0}}, {"[1]", {1, 0, 0, 0}}, {"[1,0,1]", {1, 0, 1, 0}}, {"[1,1,1,1,1,1]", {1, 1, 1, 1}}};
    for (const auto& [stored, loaded] : cases) {
        SCOPED_TRACE(stored);
        WriteDataFile(R"({"funds":"NTAw","RoadsUnlocked":)" + stored + "}");
        UserData::Initialize();
        EXPECT_EQ(*UserData::RoadsUnlocked, loaded);
        EXPECT_EQ(*ReadDataFile().RoadsUnlocked, loaded);
        EXPECT_TRUE(KeptAside().empty());
        // Ends the session, so that the next round's Initialize reads the new file instead of
        // keeping the loaded profile.
        Restart();
    }
}

TEST_F(UserDataTest, TheRoadListIsSharedWithTheRecordOnceSaved) {
    UserData::Initialize();
    (*UserData::RoadsUnlocked)[2] = 1;
    // The change is visible in the record before a save, because both refer to the same list.
    // Replacing one side by a copy would break this.
    EXPECT_EQ(*UserData::CurrentSaveState().RoadsUnlocked, (std::vector<int>{0, 0, 1, 0}));
    UserData::SaveState();
    EXPECT_EQ(*ReadDataFile().RoadsUnlocked, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(UserDataTest, APrizeWheelCarIsListedBySaveThatFollowsTheWin) {
    UserData::Initialize();
    UserData::SpinCarsUnlocked.push_back(3);
    // Adding a car to the list saves nothing by itself, so a win needs the SaveState call that
    // follows to be kept.
    EXPECT_EQ(ReadDataFile().SpinCarsUnlocked->size(), 0u);
    UserData::SaveState();
    EXPECT_EQ(*ReadDataFile().SpinCarsUnlocked, (std::vector<int>{3}));
    Restart();
    UserData::Initialize();
    EXPECT_EQ(UserData::SpinCarsUnlocked, (std::vector<int>{3}));
}

TEST_F(UserDataTest, CarRecordsAreSharedSoAChangeOnTheCarIsSavedByTheNextSave) {
    UserData::Initialize();
    auto car = std::make_shared<UserCarData>("garage-car");
    UserData::UserCarDatas().push_back(car);
    // Changed after the record was added. It reaches the file because the list holds the same
    // object and not a copy.
    car->EngineUpgradeLevel = 4;
    UserData::SaveState();
    ASSERT_EQ(ReadDataFile().carData.size(), 1u);
    EXPECT_EQ(ReadDataFile().carData[0]->EngineUpgradeLevel, 4);
    EXPECT_EQ(UserData::FindCarData("garage-car"), car);
    EXPECT_EQ(UserData::FindCarData("Garage-car"), nullptr) << "ids compare exactly";
}

TEST_F(UserDataTest, AFullProfileSurvivesARestartMemberForMember) {
    UserData::Initialize();
    const SaveState full = FullProfile();
    // Each car is copied, so the profile cannot change the expected values in full through a
    // shared pointer.
    for (const auto& car : full.carData) UserData::UserCarDatas().push_back(std::make_shared<UserCarData>(*car));
    *UserData::RoadsUnlocked = *full.RoadsUnlocked;
    UserData::SpinCarsUnlocked = *full.SpinCarsUnlocked;
    UserData::SetAutoChangeGears(true);
    UserData::SetSteering(SteeringType::Buttons);
    UserData::SetFunds(987654);
    // Copying the record copies its shared pointers, not the lists or cars behind them. The
    // comparisons therefore use full, and this copy serves for its save count.
    const SaveState before = UserData::CurrentSaveState();
    Restart();

    UserData::Initialize();
    const SaveState& after = UserData::CurrentSaveState();
    EXPECT_EQ(UserData::Funds(), 987654);
    EXPECT_EQ(UserData::Steering(), SteeringType::Buttons);
    EXPECT_TRUE(UserData::AutoChangeGears());
    EXPECT_EQ(*UserData::RoadsUnlocked, *full.RoadsUnlocked);
    EXPECT_EQ(UserData::SpinCarsUnlocked, *full.SpinCarsUnlocked);
    ASSERT_EQ(after.carData.size(), full.carData.size());
    for (size_t i = 0; i < full.carData.size(); ++i) ExpectSameCar(*after.carData[i], *full.carData[i]);
    EXPECT_EQ(after.saveCount, before.saveCount + 2) << "the gear setter and the funds save at this start";
}

TEST_F(UserDataTest, AHandWrittenFileWithLooseFloatsLoads) {
    // The funds text is the Base64 of 750. The colour's z is a whole number and the paint id a
    // float, and both must be accepted without the file counting as damaged.
    WriteDataFile(R"({"steering":0,"funds":"NzUw","autoGears":true,"carData":[{"id":"hand","Color":{"x":0.5,"y":1.0,"z":1},)"
                  R"("CurrentPaintTuning":1.0,"CurrentWheels":8}],"RoadsUnlocked":[1,0,0,0]})");
    UserData::Initialize();
    EXPECT_EQ(UserData::Funds(), 750);
    EXPECT_TRUE(UserData::AutoChangeGears());
    auto car = UserData::FindCarData("hand");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Color.x, 0.5f);
    EXPECT_EQ(car->Color.y, 1.0f);
    EXPECT_EQ(car->Color.z, 1.0f);
    EXPECT_EQ(car->CurrentPaintTuning, 1);
    EXPECT_TRUE(KeptAside().empty());
}

// The damaged text and what must be left of it after the start.
struct BadFileCase {
    const char* name;
    std::string text;
    int64_t funds;         // the balance the game starts with
    size_t cars;           // car records it keeps
};

// A file that cannot be read whole is never overwritten in place: it is moved aside unchanged, the error is
// logged, and the game goes on from what could be read.
class BadSaveFileTest : public UserDataTest, public ::testing::WithParamInterface<BadFileCase> {};

// Initialize has to preserve the file before it saves, because its own start-up saves write a new
// data.json to the same path.
TEST_P(BadSaveFileTest, IsKeptAsideAndTheGameStartsFromWhatCouldBeRead) {
    const std::string& original = GetParam().text;
    WriteDataFile(original);
    LogCapture log;
    UserData::Initialize();

    const auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Engine::StorageTest::ReadOrEmpty(folder / kept[0]), original);
    ASSERT_EQ(log.errors.size(), 1u);
    // The logged error names the file the old content went to, so it can be found again.
    EXPECT_NE(log.errors[0].find(kept[0]), std::string::npos) << log.errors[0];
    EXPECT_EQ(UserData::Funds(), GetParam().funds);
    EXPECT_EQ(UserData::UserCarDatas().size(), GetParam().cars);
    // The new file is a whole, valid profile.
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(GetParam().funds));
}

const std::string kTwoCars =
    R"({"saveCount":8,"steering":1,"funds":"MTIzNA==","autoGears":false,"carData":[{"id":"a","EngineUpgradeLevel":2},{"id":"b"}],"RoadsUnlocked":[1,1,0,0]})";

// Truncated ends five bytes into car b, which leaves car a and the funds. TruncatedBeforeFunds
// ends at "f, so the start balance applies. Unusable funds count as zero: BadBase64 still has a
// car and stays at 0, while Base64OfText has none and gets 6000. 1e400 is too large even for a
// double, -1e39 for a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSaveFileTest,
    ::testing::Values(BadFileCase{"Truncated", kTwoCars.substr(0, kTwoCars.find(R"({"id":"b")") + 5), 1234, 1},
                      BadFileCase{"TruncatedBeforeFunds", kTwoCars.substr(0, 30), 6000, 0},
                      BadFileCase{"Garbage", "\x89PNG\r\n\x1a\n garbage", 6000, 0},
                      BadFileCase{"Empty", "", 6000, 0},
                      BadFileCase{"NotAnObject", "[1,2,3]", 6000, 0},
                      BadFileCase{"WrongTypedMember", R"({"funds":"MTIzNA==","autoGears":"no","carData":[{"id":"a"}]})", 1234, 1},
                      BadFileCase{"WrongTypedCarMember", R"({"funds":"MTIzNA==","carData":[{"id":"a","EngineUpgradeLevel":"2"}]})", 1234, 1},
                      BadFileCase{"BadBase64", R"({"funds":"MTIzNA=","carData":[{"id":"a"}]})", 0, 1},
                      BadFileCase{"Base64OfText", R"({"funds":"YWJj","carData":[]})", 6000, 0},
                      // The number spoils its own member only; the cars after it are read.
                      BadFileCase{"NumberBeyondAFloat",
                                  R"({"funds":"MTIzNA==","carData":[{"id":"a","EngineUpgradeLevel":1e400},{"id":"b","Color":{"x":-1e39}}]})",
                                  1234, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataTest, ASecondBadFileIsKeptAsideBesideTheFirst) {
    WriteDataFile("first bad");
    UserData::Initialize();
    // Needed so that the second Initialize really reads the file written below.
    Restart();
    WriteDataFile("second bad");
    UserData::Initialize();
    const auto kept = KeptAside();
    // Two files mean that the second got a name of its own and did not replace the first.
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& name : kept) contents.push_back(Engine::StorageTest::ReadOrEmpty(folder / name));
    // Sorted by content, so the test does not depend on how the kept files are named or listed.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad", "second bad"}));
}

// A crash or full disk at any stage of a save leaves the previous file whole.
class InterruptedSaveTest : public UserDataTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InterruptedSaveTest, LeavesTheOldFileAndKeepsTheProfileInMemory) {
    UserData::Initialize();
    const std::string before = DataFile();
    const std::string failing = GetParam();
    // The stage name is captured by value, since the hook stays installed beyond this statement.
    Engine::SetAtomicWriteFailpoint([failing](std::string_view stage) { return stage == failing; });
    LogCapture log;

    // This setter tries to save and fails, and so does the explicit call after it, which makes the
    // two logged errors expected below.
    UserData::SetFunds(42);
    EXPECT_FALSE(UserData::SaveState());
    EXPECT_EQ(DataFile(), before);
    // A temporary file left by the failed save would appear in this list.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"data.json", "settings.json"}));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_FALSE(UserData::LastSaveError().empty());
    EXPECT_EQ(UserData::Funds(), 42);

    Engine::SetAtomicWriteFailpoint({});
    EXPECT_TRUE(UserData::SaveState());
    // A successful save clears the error, so an old message cannot be taken for a current one.
    EXPECT_TRUE(UserData::LastSaveError().empty());
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(42));
}

INSTANTIATE_TEST_SUITE_P(Stages, InterruptedSaveTest, ::testing::Values("write", "flush", "rename"));

// A balance, the amount added to it and the balance expected, where a negative amount is a price
// paid.
struct PayoutCase {
    const char* name;
    int64_t balance;
    int64_t amount;
    int64_t expected;
};

class PayoutTest : public UserDataTest, public ::testing::WithParamInterface<PayoutCase> {};

// A payout on a balance near the limit must not wrap it to a huge debt, and that debt be saved.
TEST_P(PayoutTest, AddingCoinsStopsAtTheLimitsOfTheBalance) {
    UserData::UserCarDatas().push_back(std::make_shared<UserCarData>("owned"));
    UserData::SetFunds(GetParam().balance);
    // Adding 1000 to a balance 10 below the maximum would overflow, so the result stops at the
    // maximum. At the other end, -1000 on a balance 10 above the minimum stops at the minimum.
    UserData::AddFunds(GetParam().amount);
    EXPECT_EQ(UserData::Funds(), GetParam().expected);
    EXPECT_EQ(UserData::LastFunds(), GetParam().balance);
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(GetParam().expected));
}

constexpr int64_t kMaxFunds = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinFunds = std::numeric_limits<int64_t>::min();

// ExactlyToTheMaximum reaches the limit without passing it and guards the boundary of the check.
// Price shows that a balance may go below zero, as the stop lies at the type's limits.
INSTANTIATE_TEST_SUITE_P(Cases, PayoutTest,
                         ::testing::Values(PayoutCase{"Ordinary", 6000, 250, 6250}, PayoutCase{"Price", 6000, -6500, -500},
                                           PayoutCase{"NearTheMaximum", kMaxFunds - 10, 1000, kMaxFunds},
                                           PayoutCase{"AtTheMaximum", kMaxFunds, 1, kMaxFunds},
                                           PayoutCase{"ExactlyToTheMaximum", kMaxFunds - 10, 10, kMaxFunds},
                                           PayoutCase{"NearTheMinimum", kMinFunds + 10, -1000, kMinFunds}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count saturates: one that wrapped (or overflowed, which is undefined) would read as fewer saves.
TEST_F(UserDataTest, TheSaveCountStopsAtItsMaximum) {
    // One below the largest int. The start saves for steering and for funds, so the first save
    // reaches the maximum and the second must leave it there.
    WriteDataFile(R"({"saveCount":2147483646,"funds":"MTIzNA==","carData":[{"id":"a"}]})");
    UserData::Initialize();
    EXPECT_EQ(ReadDataFile().saveCount, std::numeric_limits<int>::max());
    EXPECT_TRUE(UserData::SaveState());
    EXPECT_EQ(ReadDataFile().saveCount, std::numeric_limits<int>::max());
}

class UnknownSteeringTest : public UserDataTest, public ::testing::WithParamInterface<int> {};

// Kept as it was, a value outside the steering types turned both steering types off.
TEST_P(UnknownSteeringTest, ReadsAsTheDefaultWithAWarning) {
    WriteDataFile(R"({"steering":)" + std::to_string(GetParam()) + R"(,"funds":"MTIzNA==","carData":[{"id":"a"}]})");
    std::vector<std::string> warnings;
    const int token = Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    UserData::Initialize();
    // Removed before the checks, because a failed ASSERT returns early and would leave a listener
    // that refers to the local list.
    Engine::Log::RemoveListener(token);

    EXPECT_EQ(UserData::Steering(), SteeringType::Tilt);
    // The default is also written back, so the unknown value is gone from the file after this
    // start.
    EXPECT_EQ(ReadDataFile().steering, static_cast<int>(SteeringType::Tilt));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("steering"), std::string::npos) << warnings[0];
    EXPECT_TRUE(KeptAside().empty());
}

// 2 is the first value past Tilt, which is stored as 1; the others lie below the range and at its
// far end.
INSTANTIATE_TEST_SUITE_P(Values, UnknownSteeringTest, ::testing::Values(2, -1, std::numeric_limits<int>::max()));

// One entry of an unexpected form used to move the whole store aside: records, tutorial flag and settings.
TEST_F(UserDataTest, OneOddSettingsEntryCostsOnlyThatEntry) {
    // Two entries are odd. The quality is an int written as 2.0, which still reads as 2, and the
    // sounds entry is a number beyond a double where a string belongs, so that setting falls back
    // to on.
    Engine::StorageTest::WriteRaw(SettingsPath(),
                                  std::string(R"({")") + SettingsKeys::kGfxQuality + R"(":{"type":"int","value":2.0},")" +
                                      SettingsKeys::kNormalRecord + R"(":{"type":"int","value":1520},")" +
                                      SettingsKeys::kIsTutorialDone + R"(":{"type":"int","value":1},")" +
                                      SettingsKeys::kSoundsOn + R"(":{"type":"string","value":1e400}})");
    // The store has to be set up again after the file is written, or it would go on with what it
    // held before.
    Engine::ResetSettingsForTests(SettingsPath());
    UserData::Initialize();
    EXPECT_EQ(UserData::GfxQuality(), 2);
    EXPECT_EQ(UserData::Records[1], 1520);
    EXPECT_EQ(Engine::Settings().GetInt(SettingsKeys::kIsTutorialDone), 1);
    EXPECT_TRUE(UserData::SoundsOn());
    // No third file: the store was read in place and not moved aside.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"data.json", "settings.json"}));
}

}  // namespace
}  // namespace Korvane

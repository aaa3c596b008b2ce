// The profile on a disk that misbehaves: files it cannot read, saves that fail, links and leftovers.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/atomic_file.h"
#include "engine/storage/settings_store.h"
#include "game/profile/save_file.h"
#include "game/profile/user_data.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

using Engine::StorageTest::LogCapture;
using Engine::StorageTest::ReadOrEmpty;
using Engine::StorageTest::WriteRaw;

// The funds text decodes to 123456, the balance the expected sums below start from.
const std::string kRichFile =
    R"({"saveCount":8,"steering":1,"funds":"MTIzNDU2","autoGears":false,"carData":[{"id":"a"},{"id":"b"}],"RoadsUnlocked":[1,1,0,0]})";

class ProfileStorageTest : public ProfileTest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Subscribed before a test calls Initialize, because the saves made during start-up can
        // already fail and must land in failures.
        token = UserData::SaveFailed.Subscribe([this](const std::string& reason) { failures.push_back(reason); });
    }
    void TearDown() override {
        // The callback holds this fixture's address while SaveFailed is static, so it has to go
        // before the fixture is destroyed.
        UserData::SaveFailed.Unsubscribe(token);
        ProfileFixture::TearDown();
    }

    std::vector<std::string> failures;
    int token = 0;
};

struct UnreadableCase {
    const char* name;
    // Puts something unreadable at data.json; returns what the reason must mention.
    std::function<std::string(const std::string& path)> make;
};

class UnreadableSaveFileTest : public ProfileStorageTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Not damage: the file may hold everything the player has, so it is neither moved nor replaced by a new
// profile, and every save of the run tells the player why it did not happen.
TEST_P(UnreadableSaveFileTest, IsLeftInPlaceAndNoSaveReplacesIt) {
    const std::string mentions = GetParam().make(DataPath());
    struct stat before;
    // lstat looks at the entry itself. The device case is a symbolic link, and stat would follow
    // it and report on /dev/zero, so a link replaced by a file of ours could not be told by its
    // inode.
    ASSERT_EQ(lstat(DataPath().c_str(), &before), 0);
    LogCapture log;
    UserData::Initialize();

    // With nothing read, the run goes on from a new profile in memory, which holds the start
    // balance of 6000.
    EXPECT_EQ(UserData::Funds(), 6000);
    EXPECT_TRUE(KeptAside().empty());
    struct stat after;
    ASSERT_EQ(lstat(DataPath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(mentions), std::string::npos) << log.errors[0];

    // Initialize itself saves, so the refusal has already been announced before the test asks for
    // a save.
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures.back().find(mentions), std::string::npos) << failures.back();
    EXPECT_FALSE(UserData::SaveState());
    // The explicit save failed as well, so the last announced reason and the stored one must be
    // the same text.
    EXPECT_EQ(UserData::LastSaveError(), failures.back());
    std::string error;
    EXPECT_FALSE(UserData::SaveBeforeExit(error));
    EXPECT_NE(error.find(mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSaveFileTest,
    ::testing::Values(
        UnreadableCase{"Fifo",
                       [](const std::string& path) {
                           // Opening a FIFO for reading waits until a writer appears, so a profile
                           // that simply opened the path would hang here.
                           EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
                           return std::string("a FIFO");
                       }},
        UnreadableCase{"Device",
                       [](const std::string& path) {
                           // Reading /dev/zero never reaches an end, so the kind of file has to be
                           // found out before its content is read.
                           std::filesystem::create_symlink("/dev/zero", path);
                           return std::string("a device");
                       }},
        UnreadableCase{"Folder",
                       [](const std::string& path) {
                           std::filesystem::create_directory(path);
                           return std::string("a folder");
                       }},
        UnreadableCase{"TooLarge",
                       [](const std::string& path) {
                           std::string big = kRichFile;
                           // The blanks go in right after the opening brace, where JSON allows
                           // them. The text stays a valid profile, and its size, the limit plus
                           // the length of kRichFile, is the one reason to refuse it.
                           big.insert(1, std::string(kMaxSaveFileBytes, ' '));
                           WriteRaw(path, big);
                           return std::string("larger than");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileStorageTest, AFailedSaveIsReportedAndRetriedAtTheNextSavePoint) {
    WriteDataFile(kRichFile);
    UserData::Initialize();
    // The hook returns true for the stage that is to fail. At the rename stage the new content is
    // already written, but data.json has not been replaced yet.
    Engine::SetAtomicWriteFailpoint([](std::string_view stage) { return stage == "rename"; });
    UserData::AddFunds(500);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("renaming"), std::string::npos) << failures[0];
    // The file still has the old balance, while the one in memory is 123956.
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(123456));

    Engine::SetAtomicWriteFailpoint({});
    UserData::AddFunds(1);
    EXPECT_EQ(failures.size(), 1u);
    // 123456 + 500 + 1: the coins of the failed save stayed in memory and went out with the next
    // one.
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(123957));
}

TEST_F(ProfileStorageTest, ExitSavesWhatAnEarlierSaveCouldNotWrite) {
    WriteDataFile(kRichFile);
    UserData::Initialize();
    Engine::SetAtomicWriteFailpoint([](std::string_view) { return true; });
    UserData::AddFunds(500);
    // Records are plain values that nothing saves on assignment, so the exit save has to pick this
    // one up along with the coins.
    UserData::Records[2] = 9850;
    std::string error;
    EXPECT_FALSE(UserData::SaveBeforeExit(error));
    EXPECT_NE(error.find("simulated failure"), std::string::npos) << error;

    Engine::SetAtomicWriteFailpoint({});
    EXPECT_TRUE(UserData::SaveBeforeExit(error)) << error;
    EXPECT_EQ(ReadDataFile().funds, EncodeFunds(123956));
    // Restart drops what is in memory, so the record below can only come from the settings file.
    Restart();
    UserData::Initialize();
    EXPECT_EQ(UserData::Records[2], 9850);
}

TEST_F(ProfileStorageTest, ASettingsStoreThatCannotBeSavedIsReported) {
    // A folder in the place of settings.json cannot be replaced by renaming a file onto it, so
    // each save of the store fails.
    std::filesystem::create_directory(SettingsPath());
    // The store is set up again so that it meets the folder on its path.
    Engine::ResetSettingsForTests(SettingsPath());
    UserData::Initialize();
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures[0].find(SettingsPath()), std::string::npos) << failures[0];
    std::string error;
    EXPECT_FALSE(UserData::SaveBeforeExit(error));
    EXPECT_NE(error.find(SettingsPath()), std::string::npos) << error;
    // The failed saves must not have removed the folder to make room for the file.
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
}

// Replacing the link by a plain file would leave the linked profile behind at its last save.
TEST_F(ProfileStorageTest, ALinkedProfileIsSavedThroughTheLink) {
    const std::string elsewhere = folder / "synced";
    std::filesystem::create_directory(elsewhere);
    WriteRaw(elsewhere + "/data.json", kRichFile);
    std::filesystem::create_symlink(elsewhere + "/data.json", DataPath());
    UserData::Initialize();
    UserData::AddFunds(44);

    EXPECT_TRUE(std::filesystem::is_symlink(DataPath()));
    SaveState saved;
    std::string error;
    ASSERT_TRUE(ParseSaveState(ReadOrEmpty(elsewhere + "/data.json"), saved, error)) << error;
    // 123456 + 44, read from the link's target and not through the link.
    EXPECT_EQ(saved.funds, EncodeFunds(123500));
    EXPECT_EQ(saved.carData.size(), 2u);
    EXPECT_EQ(std::filesystem::directory_iterator(elsewhere)->path().filename(), "data.json");
}

TEST_F(ProfileStorageTest, TemporariesOfAnInterruptedSaveGoAtTheNextStart) {
    WriteDataFile(kRichFile);
    // The name and the half-written text imitate a save that ended before its rename. The whole
    // data.json beside it must win.
    WriteRaw(DataPath() + ".tmp-0-4", R"({"saveCount":9,"fun)");
    UserData::Initialize();
    EXPECT_EQ(UserData::Funds(), 123456);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"data.json", "settings.json"}));
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Korvane

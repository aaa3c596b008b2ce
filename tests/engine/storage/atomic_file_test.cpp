#include "engine/storage/atomic_file.h"

#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using StorageTest::ReadOrEmpty;
using StorageTest::TempFolder;
using StorageTest::WriteRaw;

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetAtomicWriteFailpoint({}); }

    TempFolder folder;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFilesLeavingNoTemporaries) {
    const std::string path = folder / "profile.json";
    const std::string binary("a\0b\xff\n", 5);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, binary, &error)) << error;
    EXPECT_EQ(ReadOrEmpty(path), binary);

    ASSERT_TRUE(WriteFileAtomic(path, "short", &error)) << error;
    EXPECT_EQ(ReadOrEmpty(path), "short");

    ASSERT_TRUE(WriteFileAtomic(path, "", &error)) << error;
    std::string bytes = "stale";
    EXPECT_TRUE(ReadFile(path, bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"profile.json"});
}

TEST_F(AtomicFileTest, AsksTheFailpointAtEachStageInOrder) {
    std::vector<std::string> stages;
    SetAtomicWriteFailpoint([&](std::string_view stage) {
        stages.emplace_back(stage);
        return false;
    });
    ASSERT_TRUE(WriteFileAtomic(folder / "a", "x"));
    EXPECT_EQ(stages, (std::vector<std::string>{"write", "flush", "rename"}));
}

struct FailingStage {
    const char* stage;
    const char* reasonMentions;
};

// An interrupted save must leave the previous save whole and no debris beside it.
class AtomicFileFailureTest : public AtomicFileTest, public ::testing::WithParamInterface<FailingStage> {
protected:
    void SetUp() override {
        std::string stage = GetParam().stage;
        SetAtomicWriteFailpoint([stage](std::string_view asked) { return asked == stage; });
    }
};

TEST_P(AtomicFileFailureTest, FailureLeavesOldFileByteForByte) {
    const std::string path = folder / "settings.json";
    const std::string old = "{\"old\":{\"type\":\"int\",\"value\":1}}\n";
    WriteRaw(path, old);

    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, std::string(100000, 'n'), &error));
    EXPECT_NE(error.find(GetParam().reasonMentions), std::string::npos) << error;
    EXPECT_EQ(ReadOrEmpty(path), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"settings.json"});
}

TEST_P(AtomicFileFailureTest, FailureOfAFirstSaveLeavesNothing) {
    EXPECT_FALSE(WriteFileAtomic(folder / "new.json", "data"));
    EXPECT_TRUE(folder.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Stages, AtomicFileFailureTest,
                         ::testing::Values(FailingStage{"write", "writing"}, FailingStage{"flush", "flushing"},
                                           FailingStage{"rename", "renaming"}),
                         [](const auto& info) { return std::string(info.param.stage); });

TEST_F(AtomicFileTest, RealFailuresReportTheReasonAndCleanUp) {
    const std::string dirInTheWay = folder / "taken";
    std::filesystem::create_directory(dirInTheWay);
    WriteRaw(folder / "taken/inside", "keep");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dirInTheWay, "x", &error));
    EXPECT_NE(error.find(dirInTheWay), std::string::npos) << error;
    EXPECT_EQ(ReadOrEmpty(folder / "taken/inside"), "keep");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken"});

    error.clear();
    EXPECT_FALSE(WriteFileAtomic(folder / "missing/file", "x", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, KeepsTheOldFilesPermissions) {
    const std::string path = folder / "private";
    WriteRaw(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, ReadFileReportsMissingAndFolderPaths) {
    std::string bytes = "stale";
    std::string error;
    EXPECT_FALSE(ReadFile(folder / "absent", bytes, &error));
    EXPECT_EQ(bytes, "");
    EXPECT_NE(error.find("absent"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(ReadFile(folder.path, bytes, &error));
    EXPECT_FALSE(error.empty());
}

// 2024-01-02 03:04:05 UTC.
constexpr std::time_t kStamp = 1704164645;

TEST_F(AtomicFileTest, KeepAsideNeverOverwritesAnEarlierKeptFile) {
    const std::string path = folder / "settings.json";
    const std::string base = path + ".corrupt-20240102-030405";
    const std::vector<std::string> contents = {"first", "second", "third"};
    const std::vector<std::string> expected = {base, base + "-2", base + "-3"};
    for (size_t i = 0; i < contents.size(); ++i) {
        WriteRaw(path, contents[i]);
        std::string error;
        EXPECT_EQ(KeepAside(path, kStamp, &error), expected[i]) << error;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    for (size_t i = 0; i < contents.size(); ++i) EXPECT_EQ(ReadOrEmpty(expected[i]), contents[i]);
}

TEST_F(AtomicFileTest, KeepAsideSkipsNamesTakenByOtherFiles) {
    const std::string path = folder / "settings.json";
    const std::string base = path + ".corrupt-20240102-030405";
    WriteRaw(base, "someone else's");
    std::filesystem::create_directory(base + "-2");
    WriteRaw(path, "mine");
    EXPECT_EQ(KeepAside(path, kStamp), base + "-3");
    EXPECT_EQ(ReadOrEmpty(base), "someone else's");
    EXPECT_EQ(ReadOrEmpty(base + "-3"), "mine");
}

TEST_F(AtomicFileTest, KeepAsideStampsTheCurrentUtcTime) {
    const std::string path = folder / "settings.json";
    WriteRaw(path, "bad");
    std::string kept = KeepAside(path);
    EXPECT_TRUE(std::regex_match(kept, std::regex(".*/settings\\.json\\.corrupt-20[0-9]{6}-[0-9]{6}"))) << kept;
    EXPECT_EQ(ReadOrEmpty(kept), "bad");
}

TEST_F(AtomicFileTest, KeepAsideOfAMissingFileFails) {
    std::string error;
    EXPECT_EQ(KeepAside(folder / "absent", kStamp, &error), "");
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
    EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace Engine

TEST(AtomicFileDeviceTest, DevicesAreWrittenInPlaceNotReplaced) {
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomic("/dev/null", "report", &error)) << error;
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null must stay a device";
    EXPECT_FALSE(Engine::WriteFileAtomic("/tmp", "x", &error));
}

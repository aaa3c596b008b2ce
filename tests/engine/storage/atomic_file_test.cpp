/*
 * Exercises saving, reading, setting aside and cleaning up files on a real temporary folder. A
 * save passes the stages write, flush and rename, and a process-wide failpoint can make any of
 * them fail. Most tests then compare both the bytes and the folder's full list of entries, so a
 * forgotten temporary fails them as surely as wrong content. Links are followed throughout: the
 * work happens beside the file linked to, and the link itself stays.
 */
#include "engine/storage/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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

// Base of the fixtures here. Each test gets a new fixture object and with it a folder of its own.
class AtomicFileTest : public ::testing::Test {
protected:
    // The failpoint outlives the test that set it. Left in place it would fail saves in later
    // tests, or call a lambda whose captured locals are gone.
    void TearDown() override { SetAtomicWriteFailpoint({}); }

    TempFolder folder;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFilesLeavingNoTemporaries) {
    const std::string path = folder / "profile.json";
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const std::string binary("a\0b\xff\n", 5);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, binary, &error)) << error;
    EXPECT_EQ(ReadOrEmpty(path), binary);

    ASSERT_TRUE(WriteFileAtomic(path, "short", &error)) << error;
    EXPECT_EQ(ReadOrEmpty(path), "short");

    ASSERT_TRUE(WriteFileAtomic(path, "", &error)) << error;
    // ReadFile's return value tells an empty file from one that could not be read, and the old
    // text shows that the buffer is replaced, not appended to.
    std::string bytes = "stale";
    EXPECT_TRUE(ReadFile(path, bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"profile.json"});
}

TEST_F(AtomicFileTest, AsksTheFailpointAtEachStageInOrder) {
    std::vector<std::string> stages;
    // Returning false lets the stage go ahead; returning true makes it fail, as the failure
    // fixture below does.
    SetAtomicWriteFailpoint([&](std::string_view stage) {
        stages.emplace_back(stage);
        return false;
    });
    ASSERT_TRUE(WriteFileAtomic(folder / "a", "x"));
    EXPECT_EQ(stages, (std::vector<std::string>{"write", "flush", "rename"}));
}

// One way for a save to fail: the stage name handed to the failpoint, and a word the error message
// must contain.
struct FailingStage {
    const char* stage;
    const char* reasonMentions;
};

// An interrupted save must leave the previous save whole and no debris beside it.
class AtomicFileFailureTest : public AtomicFileTest, public ::testing::WithParamInterface<FailingStage> {
protected:
    void SetUp() override {
        // Copied into the lambda by value, because the failpoint is still called after SetUp has
        // returned. The inherited TearDown removes it.
        std::string stage = GetParam().stage;
        SetAtomicWriteFailpoint([stage](std::string_view asked) { return asked == stage; });
    }
};

// WriteRaw puts the old file in place without passing the failpoint. The new content is far longer
// than the old, so even a partial overwrite would show.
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

// With no earlier file, neither the target nor a temporary may remain. The error argument is left
// out here, so failing without one must work too.
TEST_P(AtomicFileFailureTest, FailureOfAFirstSaveLeavesNothing) {
    EXPECT_FALSE(WriteFileAtomic(folder / "new.json", "data"));
    EXPECT_TRUE(folder.Entries().empty());
}

// Runs both failure tests once for each stage. The stage name becomes part of the test name, so it
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stages, AtomicFileFailureTest,
                         ::testing::Values(FailingStage{"write", "writing"}, FailingStage{"flush", "flushing"},
                                           FailingStage{"rename", "renaming"}),
                         [](const auto& info) { return std::string(info.param.stage); });

// Failures from the file system itself, with no failpoint. A folder that is not empty cannot be
// replaced by a file, so the save must give up, name the path and remove its temporary.
TEST_F(AtomicFileTest, RealFailuresReportTheReasonAndCleanUp) {
    const std::string dirInTheWay = folder / "taken";
    std::filesystem::create_directory(dirInTheWay);
    WriteRaw(folder / "taken/inside", "keep");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dirInTheWay, "x", &error));
    EXPECT_NE(error.find(dirInTheWay), std::string::npos) << error;
    EXPECT_EQ(ReadOrEmpty(folder / "taken/inside"), "keep");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken"});

    // Cleared so that the text found below can only come from the second failure. Missing parent
    // folders are not created by WriteFileAtomic.
    error.clear();
    EXPECT_FALSE(WriteFileAtomic(folder / "missing/file", "x", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// The rename puts a new file in the old one's place, so the mode has to be carried over or a
// private file would become readable to others.
TEST_F(AtomicFileTest, KeepsTheOldFilesPermissions) {
    const std::string path = folder / "private";
    WriteRaw(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// On failure the buffer comes back empty, so a caller that ignores the return value does not go on
// with old bytes.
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

// The same time stamp is used three times, so the names collide on purpose: the first gets the
// plain name, the next ones -2 and -3.
TEST_F(AtomicFileTest, KeepAsideNeverOverwritesAnEarlierKeptFile) {
    const std::string path = folder / "settings.json";
    const std::string base = path + ".corrupt-20240102-030405";
    const std::vector<std::string> contents = {"first", "second", "third"};
    const std::vector<std::string> expected = {base, base + "-2", base + "-3"};
    for (size_t i = 0; i < contents.size(); ++i) {
        WriteRaw(path, contents[i]);
        std::string error;
        EXPECT_EQ(KeepAside(path, kStamp, &error), expected[i]) << error;
        // The file is moved, not copied, which leaves the path free for a new save.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // Checked after the loop, so that a later call overwriting an earlier kept file would show.
    for (size_t i = 0; i < contents.size(); ++i) EXPECT_EQ(ReadOrEmpty(expected[i]), contents[i]);
}

// Anything under a name counts as taken, a folder as well as a file. With the plain name and -2
// both in use, the result is -3.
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

// Without a time argument the current time is used. The pattern allows no number at the end, as
// nothing in the new folder can collide.
TEST_F(AtomicFileTest, KeepAsideStampsTheCurrentUtcTime) {
    const std::string path = folder / "settings.json";
    WriteRaw(path, "bad");
    std::string kept = KeepAside(path);
    EXPECT_TRUE(std::regex_match(kept, std::regex(".*/settings\\.json\\.corrupt-20[0-9]{6}-[0-9]{6}"))) << kept;
    EXPECT_EQ(ReadOrEmpty(kept), "bad");
}

// The player keeps the profile elsewhere and links to it: saves must keep reaching the linked file.
TEST_F(AtomicFileTest, SavesWriteThroughSymbolicLinks) {
    std::filesystem::create_directory(folder / "real");
    WriteRaw(folder / "real/data.json", "old");
    // A chain of two links: data.json points by absolute path to hop, and hop by relative path to
    // real/data.json. A relative target counts from the link's own folder, not from the working
    // directory.
    std::filesystem::create_symlink("real/data.json", folder / "hop");
    std::filesystem::create_symlink(folder / "hop", folder / "data.json");
    // The target does not exist yet, so the first save through this link has to create it.
    std::filesystem::create_symlink("real/new.json", folder / "dangling");

    std::string error;
    ASSERT_TRUE(WriteFileAtomic(folder / "data.json", "new", &error)) << error;
    ASSERT_TRUE(WriteFileAtomic(folder / "dangling", "first", &error)) << error;

    // A rename onto the link's own path would turn the link into a plain file and leave the linked
    // file with its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "data.json"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "hop"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling"));
    EXPECT_EQ(ReadOrEmpty(folder / "real/data.json"), "new");
    EXPECT_EQ(ReadOrEmpty(folder / "real/new.json"), "first");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"dangling", "data.json", "hop", "real"}));

    // A link to itself never reaches a file. The save must end with an error that names it, and
    // leave the link alone.
    std::filesystem::create_symlink("loop", folder / "loop");
    EXPECT_FALSE(WriteFileAtomic(folder / "loop", "x", &error));
    EXPECT_NE(error.find("loop"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "loop"));
}

// The bad file is kept beside the linked file, not beside the link. The link then points at
// nothing until the next save creates its target again.
TEST_F(AtomicFileTest, KeepAsideMovesTheLinkedFileAndKeepsTheLink) {
    std::filesystem::create_directory(folder / "real");
    WriteRaw(folder / "real/data.json", "bad");
    std::filesystem::create_symlink("real/data.json", folder / "data.json");
    EXPECT_EQ(KeepAside(folder / "data.json", kStamp), folder / "real/data.json.corrupt-20240102-030405");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "data.json"));
    ASSERT_TRUE(WriteFileAtomic(folder / "data.json", "fresh"));
    EXPECT_EQ(ReadOrEmpty(folder / "real/data.json"), "fresh");
}

// A temporary is named after its file, then .tmp-, a PID and a number. Only data.json.tmp-0-7 and
// data.json.tmp-99999999-2 go. The others stay because their process runs, the PID is no number, a
// part too many follows, they belong to another file, or, for tmp-0-9, the entry is a folder.
TEST_F(AtomicFileTest, StaleTemporariesAreRemovedButNotThoseOfRunningGames) {
    const std::string path = folder / "data.json";
    const std::string mine = "data.json.tmp-" + std::to_string(getpid()) + "-1";
    // PID 1 always runs; 0 and a PID above the kernel's limit never name a running game.
    const std::vector<std::string> names = {"data.json", "data.json.tmp-0-7", "data.json.tmp-99999999-2", mine,
                                            "data.json.tmp-1-1", "data.json.tmp-x-1", "settings.json.tmp-0-1",
                                            "data.json.tmp-0-1-2"};
    for (const auto& name : names) WriteRaw(folder / name, "x");
    std::filesystem::create_directory(folder / "data.json.tmp-0-9");
    EXPECT_EQ(RemoveStaleTemporaries(path), 2);
    // In name order. This process's own file fits between the two whatever its PID, as '-' sorts
    // before digits and digits before 'x'.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"data.json", "data.json.tmp-0-1-2", "data.json.tmp-0-9",
                                                         "data.json.tmp-1-1", mine, "data.json.tmp-x-1",
                                                         "settings.json.tmp-0-1"}));
}

// Here the name before .tmp- may be anything but empty, so .tmp-0-1 stays. The race-1 and best
// temporaries are the two removed.
TEST_F(AtomicFileTest, StaleTemporariesOfAnyFileInAFolderAreRemoved) {
    const std::string mine = "race-2.kvreplay.tmp-" + std::to_string(getpid()) + "-1";
    for (const auto& name : {"race-1.kvreplay", "race-1.kvreplay.tmp-99999999-3", "best.kvreplay.tmp-0-1", mine.c_str(),
                             ".tmp-0-1", "race-3.kvreplay.tmp-x-1"})
        WriteRaw(folder / name, "x");
    EXPECT_EQ(RemoveStaleTemporariesIn(folder.path), 2);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{".tmp-0-1", "race-1.kvreplay", mine, "race-3.kvreplay.tmp-x-1"}));
}

// The link is followed even though the file it names does not exist, as after a first save that
// was cut off.
TEST_F(AtomicFileTest, StaleTemporariesAreLookedForBesideTheLinkedFile) {
    std::filesystem::create_directory(folder / "real");
    std::filesystem::create_symlink("real/data.json", folder / "data.json");
    WriteRaw(folder / "real/data.json.tmp-0-1", "x");
    EXPECT_EQ(RemoveStaleTemporaries(folder / "data.json"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "real"));
}

// One path to read and what must come of it. The path is built by a function because the folder
// exists only once the test runs.
struct SmallReadCase {
    const char* name;
    std::function<std::string(const TempFolder&)> make;  // returns the path to read
    ReadOutcome outcome;
    const char* reasonMentions;
};

class ReadSmallFileTest : public AtomicFileTest, public ::testing::WithParamInterface<SmallReadCase> {};

// Special files must neither hang the start (a FIFO nobody writes) nor fill the memory (/dev/zero).
TEST_P(ReadSmallFileTest, ReadsOnlySmallRegularFiles) {
    const std::string path = GetParam().make(folder);
    std::string bytes = "stale", error;
    // The limit of 8 bytes is inclusive: 8 are read, 9 are refused.
    const ReadOutcome outcome = ReadSmallFile(path, 8, bytes, &error);
    EXPECT_EQ(outcome, GetParam().outcome);
    if (outcome == ReadOutcome::Read) {
        EXPECT_EQ(bytes, "12345678");
    } else {
        EXPECT_EQ(bytes, "");
        // The message names the path as the caller gave it, along with the reason.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(GetParam().reasonMentions), std::string::npos) << error;
    }
}

// Missing is kept apart from Refused: only a path with nothing there is Missing. A path that runs
// through a regular file, as a/b does, is Refused with the system's own message.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadSmallFileTest,
    ::testing::Values(
        SmallReadCase{"AtTheLimit", [](const TempFolder& f) { WriteRaw(f / "a", "12345678"); return f / "a"; },
                      ReadOutcome::Read, ""},
        SmallReadCase{"ThroughALink",
                      [](const TempFolder& f) {
                          WriteRaw(f / "a", "12345678");
                          std::filesystem::create_symlink("a", f / "link");
                          return f / "link";
                      },
                      ReadOutcome::Read, ""},
        SmallReadCase{"Missing", [](const TempFolder& f) { return f / "absent"; }, ReadOutcome::Missing, "does not exist"},
        SmallReadCase{"TooLarge", [](const TempFolder& f) { WriteRaw(f / "a", "123456789"); return f / "a"; },
                      ReadOutcome::Refused, "larger than 8 bytes"},
        SmallReadCase{"Folder", [](const TempFolder& f) { return f.path; }, ReadOutcome::Refused, "a folder"},
        SmallReadCase{"Fifo",
                      [](const TempFolder& f) {
                          // EXPECT and not ASSERT, since ASSERT returns without a value and this
                          // lambda must return a string.
                          EXPECT_EQ(mkfifo((f / "fifo").c_str(), 0600), 0);
                          return f / "fifo";
                      },
                      ReadOutcome::Refused, "a FIFO"},
        SmallReadCase{"Device", [](const TempFolder&) { return std::string("/dev/zero"); }, ReadOutcome::Refused,
                      "a device"},
        SmallReadCase{"InsideAFile", [](const TempFolder& f) { WriteRaw(f / "a", "x"); return f / "a/b"; },
                      ReadOutcome::Refused, "Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, KeepAsideOfAMissingFileFails) {
    std::string error;
    EXPECT_EQ(KeepAside(folder / "absent", kStamp, &error), "");
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
    EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace Engine

// A rename would put a regular file where the device was, so the bytes must go into the device
// itself. A folder such as /tmp is refused.
TEST(AtomicFileDeviceTest, DevicesAreWrittenInPlaceNotReplaced) {
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomic("/dev/null", "report", &error)) << error;
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null must stay a device";
    EXPECT_FALSE(Engine::WriteFileAtomic("/tmp", "x", &error));
}

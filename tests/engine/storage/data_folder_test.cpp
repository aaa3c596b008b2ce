/*
 * Checks where the game's data and cache folders end up, given the environment, an override or
 * neither. The chosen data path is process-wide state, as are the environment variables, so the
 * fixture saves, replaces and restores them around each test. An override beats XDG_DATA_HOME,
 * which beats HOME. Asking for the data path also creates the folder, while the cache path is only
 * worked out.
 */
#include "engine/storage/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using StorageTest::LogCapture;
using StorageTest::TempFolder;
using StorageTest::WriteRaw;

// Copies the value, as the pointer from getenv may not survive a later setenv. An unset variable
// gives nullopt, which keeps it apart from one set to the empty string.
std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The counterpart of GetEnv: nullopt removes the variable, so a saved value goes back exactly as
// it was.
void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

// Each test gets its own HOME and XDG_DATA_HOME; the real ones come back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEnv("HOME", folder / "home");
        SetDataFolderName("korvane-drive");
        // Drops a path left from an earlier test, so that the next call looks at the environment
        // set here.
        ResetPersistentDataPathForTests();
    }
    void TearDown() override {
        SetEnv("HOME", savedHome);
        SetEnv("XDG_DATA_HOME", savedXdg);
        ResetPersistentDataPathForTests();
    }

    TempFolder folder;
    // Initialised while the fixture is constructed, before SetUp changes HOME, so these hold the
    // real values.
    std::optional<std::string> savedHome = GetEnv("HOME");
    std::optional<std::string> savedXdg = GetEnv("XDG_DATA_HOME");
};

// One setting of XDG_DATA_HOME, where nullopt means unset, and the folder expected from it.
struct EnvCase {
    const char* name;
    std::optional<std::string> xdg;  // relative to the test's folder when it starts with '/'
    const char* expectedUnderFolder;
};

class DataFolderEnvTest : public DataFolderTest, public ::testing::WithParamInterface<EnvCase> {};

TEST_P(DataFolderEnvTest, PicksTheFolderFromTheEnvironmentAndCreatesIt) {
    const EnvCase& c = GetParam();
    std::optional<std::string> xdg = c.xdg;
    // "/xdg/deep" becomes a path inside the test's folder, while "relative/data" and the empty
    // string are passed on as they are.
    if (xdg && xdg->starts_with('/')) xdg = folder.path + *xdg;
    SetEnv("XDG_DATA_HOME", xdg);

    const std::string expected = folder / c.expectedUnderFolder;
    EXPECT_EQ(DefaultPersistentDataPath(), expected);
    EXPECT_EQ(PersistentDataPath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

// Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
// .local/share under HOME, and a trailing slash leaves no double slash in the result.
INSTANTIATE_TEST_SUITE_P(
    Env, DataFolderEnvTest,
    ::testing::Values(EnvCase{"XdgSet", "/xdg/deep", "xdg/deep/korvane-drive"},
                      EnvCase{"XdgWithTrailingSlash", "/xdg/", "xdg/korvane-drive"},
                      EnvCase{"XdgUnset", std::nullopt, "home/.local/share/korvane-drive"},
                      EnvCase{"XdgEmpty", "", "home/.local/share/korvane-drive"},
                      EnvCase{"XdgRelativeIsIgnored", "relative/data", "home/.local/share/korvane-drive"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFolderTest, TheCacheFolderFollowsXdgCacheHomeElseHome) {
    const std::optional<std::string> savedCache = GetEnv("XDG_CACHE_HOME");
    SetEnv("XDG_CACHE_HOME", folder / "cache");
    EXPECT_EQ(CacheFolderPath(), folder / "cache/korvane-drive");
    SetEnv("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(CacheFolderPath(), folder / "home/.cache/korvane-drive");
    // Put back by hand, because the fixture restores only HOME and XDG_DATA_HOME. The checks above
    // do not end the test when they fail, so this line is still reached.
    SetEnv("XDG_CACHE_HOME", savedCache);
    EXPECT_FALSE(std::filesystem::exists(folder / "home/.cache")) << "only named, not made";
}

// The override is used as the whole path, with no game name added and the trailing slash removed.
// The folder from the environment must not be created while it holds.
TEST_F(DataFolderTest, OverrideWinsOverEnvironmentUntilReset) {
    SetEnv("XDG_DATA_HOME", folder / "xdg");
    SetPersistentDataPath(folder / "chosen/by/flag/");
    EXPECT_EQ(PersistentDataPath(), folder / "chosen/by/flag");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "chosen/by/flag"));
    EXPECT_FALSE(std::filesystem::exists(folder / "xdg"));

    ResetPersistentDataPathForTests();
    EXPECT_EQ(PersistentDataPath(), folder / "xdg/korvane-drive");
}

TEST_F(DataFolderTest, RelativeOverrideBecomesAbsolute) {
    const std::filesystem::path savedCwd = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    SetPersistentDataPath("some/../data");
    // Asked from the system and not built from folder.path, since the two can differ if the
    // temporary folder is reached through a link.
    const std::string expected = (std::filesystem::current_path() / "data").string();
    // Moving back before the path is read proves that the override was made absolute when it was
    // set, not when it is used.
    std::filesystem::current_path(savedCwd);
    EXPECT_EQ(PersistentDataPath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

// A regular file stands where a parent folder is needed. The path is still returned, and the
// second call adds no second error.
TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsLoggedOnce) {
    WriteRaw(folder / "file", "not a folder");
    SetPersistentDataPath(folder / "file/data");
    LogCapture log;
    EXPECT_EQ(PersistentDataPath(), folder / "file/data");
    EXPECT_EQ(PersistentDataPath(), folder / "file/data");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Could not create the data folder " + folder / "file/data"), std::string::npos)
        << log.errors[0];
}

}  // namespace
}  // namespace Engine

// The real game on profile folders that hold something other than two plain files.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

struct OddProfileCase {
    const char* name;
    std::function<void(const std::string& dir)> make;
    const char* reasonMentions;
};

class OddProfileFileE2E : public ::testing::TestWithParam<OddProfileCase> {};

// Neither hangs on a FIFO nor reads /dev/zero until memory runs out, and a run that could not save says why
// and fails, rather than exiting 0 with the race's coins gone.
TEST_P(OddProfileFileE2E, TheRunEndsAndExitsOneWithTheReason) {
    const std::string dir = E2E::TempDir();
    GetParam().make(dir);
    E2E::Result r = E2E::Run("--headless --data-dir " + dir + " --race NormalDrive Highway --autopilot --seconds 3 --log-level error");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("korvane-drive: progress could not be saved: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(GetParam().reasonMentions), std::string::npos) << r.out;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OddProfileFileE2E,
    ::testing::Values(OddProfileCase{"SaveFileIsAFifo",
                                     [](const std::string& dir) { mkfifo((dir + "/data.json").c_str(), 0600); },
                                     "data.json is a FIFO"},
                      OddProfileCase{"SettingsAreDevZero",
                                     [](const std::string& dir) { fs::create_symlink("/dev/zero", dir + "/settings.json"); },
                                     "settings.json is a device"},
                      OddProfileCase{"SaveFileIsAFolder",
                                     [](const std::string& dir) { fs::create_directory(dir + "/data.json"); },
                                     "data.json is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFilesE2E, LinkedFilesStayLinksAndTheirTargetsGetTheSaves) {
    const std::string dir = E2E::TempDir(), elsewhere = E2E::TempDir();
    std::ofstream(elsewhere + "/data.json") << R"({"saveCount":7,"funds":"MTIzNDU2","carData":[{"id":"a"}]})";
    fs::create_symlink(elsewhere + "/data.json", dir + "/data.json");
    fs::create_symlink(elsewhere + "/settings.json", dir + "/settings.json");
    E2E::Result r = E2E::Run("--headless --data-dir " + dir + " --race FreeRoaming Highway --seconds 1 --log-level error");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(dir + "/data.json"));
    EXPECT_TRUE(fs::is_symlink(dir + "/settings.json"));
    std::ifstream saved(elsewhere + "/data.json");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // Two saves at start-up: the steering setting and the funds.
    EXPECT_NE(text.find(R"("saveCount":9,)"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(elsewhere + "/settings.json"));
    fs::remove_all(dir);
    fs::remove_all(elsewhere);
}

}  // namespace

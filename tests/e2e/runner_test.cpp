#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "e2e_support.h"

TEST(RunnerE2E, HeadlessRunCountsFramesAndSteps) {
    std::string dir = E2E::TempDir();
    E2E::Result r = E2E::Run("--headless --data-dir " + dir + " --seconds 10 --log-level error --report -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(report["frames"], 300);
    EXPECT_EQ(report["physicsSteps"], 500);
    EXPECT_EQ(report["gameSeconds"], 10.0);
    EXPECT_EQ(report["seed"], 0);
    EXPECT_TRUE(report["errors"].empty());
    // Wall-clock figures would make two runs of one seed differ.
    for (const char* key : {"frameMs", "updateMs", "physicsMs", "renderMs", "submitMs", "presentMs", "fps"})
        EXPECT_FALSE(report.contains(key)) << key;
    std::filesystem::remove_all(dir);
}

TEST(RunnerE2E, BadArgumentsExitTwoWithUsage) {
    for (const char* args : {"--no-such-flag", "--seed x", "--race Nowhere Highway --headless", "--race NormalDrive Moon --headless"}) {
        E2E::Result r = E2E::Run(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.out;
        EXPECT_NE(r.out.find("usage: korvane-drive"), std::string::npos) << args;
    }
}

// Output that cannot be written fails the run: a run that lost its trace or report is not a clean run.
TEST(RunnerE2E, OutputThatCannotBeWrittenFailsTheRun) {
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--trace /dev/full", 1, "could not write the trace file /dev/full"},
        {"--report /dev/full", 1, "could not write the report"},
        {"--report - >/dev/full", 1, ""},
    };
    for (const Case& c : cases) {
        std::string dir = E2E::TempDir();
        E2E::Result r = E2E::Run("--headless --data-dir " + dir + " --race FreeRoaming Highway --autopilot --seconds 3 " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
        std::filesystem::remove_all(dir);
    }
}

// A script is a small regular file: a device or a pipe is refused at once, naming the file, never read for ever.
TEST(RunnerE2E, AScriptThatIsNotASmallRegularFileIsRefused) {
    const std::string dir = E2E::TempDir();
    const std::string fifo = dir + "/script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& script : {std::string("/dev/zero"), fifo, dir}) {
        E2E::Result r = E2E::Run("--headless --data-dir " + dir + " --seconds 1 --script " + script);
        EXPECT_EQ(r.status, 2) << script << ": " << r.out;
        EXPECT_NE(r.out.find("script " + script), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(dir);
}

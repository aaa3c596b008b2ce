// Runs the real executable and collects what it printed, its exit status and its report.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace E2E {

struct Result {
    int status = -1;
    std::string out;  // standard output and error, in order
};

// `env` is put before the command ("NAME=value ...").
inline Result Run(const std::string& args, const std::string& env = "") {
    Result r;
    std::string cmd = env + (env.empty() ? "" : " ") + std::string(KORVANE_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Runs the executable headless on the profile in `dataDir` (created when missing) and returns the report
// it wrote beside that folder. A run that fails or writes no report fails the calling test, with the
// command line and what the run printed.
inline nlohmann::json RunAndReadReport(const std::string& args, const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    const std::string report = dataDir + "-report.json";
    std::filesystem::remove(report);
    const std::string commandArgs = "--headless --data-dir " + dataDir + " --report " + report + " " + args;
    const Result r = Run(commandArgs);
    EXPECT_EQ(r.status, 0) << commandArgs << "\n" << r.out;
    std::ifstream in(report);
    nlohmann::json json;
    if (in) in >> json;
    EXPECT_TRUE(json.is_object()) << "no report from: " << commandArgs;
    return json;
}

// A fresh, empty folder for one test's profile.
inline std::string TempDir() {
    char tmpl[] = "/tmp/korvane-e2e-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

}  // namespace E2E

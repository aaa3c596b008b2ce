// Runs the real executable and collects what it printed and its exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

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

// A fresh, empty folder for one test's profile.
inline std::string TempDir() {
    char tmpl[] = "/tmp/korvane-e2e-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

}  // namespace E2E

/*
 * Holds the process's one report object, which callers fill member by member and Write sends out
 * as a single line of JSON.
 */
#include "engine/app/run_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/storage/atomic_file.h"

namespace Engine::RunReport {

nlohmann::ordered_json& Data() {
    static nlohmann::ordered_json data = nlohmann::ordered_json::object();
    return data;
}

void Clear() { Data() = nlohmann::ordered_json::object(); }

bool Write(const std::string& target, std::string& error) {
    // Invalid UTF-8 in a value is replaced, where the default handler would throw.
    std::string text = Data().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (target == "-") {
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // Output may still sit in stdio's buffer after fwrite, so some failures show only at the
        // flush.
        if (std::fflush(stdout) != 0 || !written) {
            error = std::string("could not write to standard output: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
    return WriteFileAtomic(target, text, &error);
}

}  // namespace Engine::RunReport

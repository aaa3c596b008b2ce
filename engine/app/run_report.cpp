#include "engine/app/run_report.h"

#include <cstdio>

#include "engine/storage/atomic_file.h"

namespace Engine::RunReport {

nlohmann::ordered_json& Data() {
    static nlohmann::ordered_json data = nlohmann::ordered_json::object();
    return data;
}

void Clear() { Data() = nlohmann::ordered_json::object(); }

bool Write(const std::string& target, std::string& error) {
    std::string text = Data().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    return WriteFileAtomic(target, text, &error);
}

}  // namespace Engine::RunReport

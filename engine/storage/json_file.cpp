#include "engine/storage/json_file.h"

#include <string_view>

#include "engine/storage/atomic_file.h"

namespace Engine {

bool LoadJsonFile(const std::string& path, nlohmann::json& out, std::string* error) {
    std::string bytes;
    if (!ReadFile(path, bytes, error)) return false;
    try {
        out = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors and numbers too large for any type (1e400) alike.
        // Drop the library's "[json.exception...]" tag; the rest says where the file went wrong.
        std::string_view what = e.what();
        if (auto tagEnd = what.find("] "); what.starts_with('[') && tagEnd != std::string_view::npos) what.remove_prefix(tagEnd + 2);
        if (error) *error = what;
        return false;
    }
    return true;
}

bool SaveJsonFile(const std::string& path, const nlohmann::json& document, std::string* error) {
    return WriteFileAtomic(path, document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error);
}

}  // namespace Engine

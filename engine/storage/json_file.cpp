/*
 * Joins the file helpers to the JSON parser and writer; a failed read ends the load before
 * parsing, and the failing step supplies the reason.
 */
#include "engine/storage/json_file.h"

#include "engine/storage/atomic_file.h"

namespace Engine {

bool LoadJsonFile(const std::string& path, nlohmann::json& out, std::string* error) {
    std::string bytes;
    if (!ReadFile(path, bytes, error)) return false;
    return ParseJson(bytes, out, error);
}

bool SaveJsonFile(const std::string& path, const nlohmann::json& document, std::string* error) {
    return WriteFileAtomic(path, document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error);
}

}  // namespace Engine

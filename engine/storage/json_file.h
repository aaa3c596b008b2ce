// JSON documents on disk, saved atomically.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/json_text.h"

namespace Engine {

// Reads and parses the file; on failure out is unchanged and the reason goes to *error.
[[nodiscard]] bool LoadJsonFile(const std::string& path, nlohmann::json& out, std::string* error = nullptr);

// Writes the document compact. Invalid UTF-8 in strings is saved as U+FFFD rather than failing the save.
[[nodiscard]] bool SaveJsonFile(const std::string& path, const nlohmann::json& document, std::string* error = nullptr);

}  // namespace Engine

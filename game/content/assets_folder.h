// Where designer data is read from, and reading one of its JSON files.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Korvane {

// $KORVANE_ASSETS when set, else the build's assets folder.
std::string AssetsFolder();
// Parses assets/<fileName>; on failure logs an error naming the file and returns false.
bool LoadAssetJson(const std::string& fileName, nlohmann::json& out);

}  // namespace Korvane

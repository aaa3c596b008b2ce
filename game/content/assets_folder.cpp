/*
 * Picks the assets folder anew on each call and loads JSON files from it, logging failures so
 * callers need only check the result.
 */
#include "game/content/assets_folder.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/storage/json_file.h"

namespace Korvane {

std::string AssetsFolder() {
    const char* overridden = std::getenv("KORVANE_ASSETS");
    // An empty variable counts as unset.
    return overridden && *overridden ? overridden : KORVANE_ASSETS_DIR;
}

bool LoadAssetJson(const std::string& fileName, nlohmann::json& out) {
    std::string error;
    if (Engine::LoadJsonFile(AssetsFolder() + "/" + fileName, out, &error)) return true;
    Engine::Log::Error("Designer data " + fileName + " could not be read: " + error);
    return false;
}

}  // namespace Korvane

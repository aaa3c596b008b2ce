/*
 * Answers two kinds of request: which locations a label lists, and which template a location
 * names. Each call does its work at once and packs the result, or the reason for failure, into an
 * Operation that reports itself done from the next frame. The catalogue folder must be set before
 * locations are requested.
 */
#include "engine/resources/remote_assets.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"
#include "engine/storage/json_file.h"

namespace Engine::RemoteAssets {
namespace {

// Built on first use, so a call during static initialisation still finds a constructed string.
std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

void SetCatalogFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& CatalogFolder() { return Folder(); }

std::shared_ptr<LocationsOperation> LoadResourceLocationsAsync(const std::string& label) {
    auto fail = [](std::string why) { return std::make_shared<LocationsOperation>(std::vector<ResourceLocation>{}, std::move(why)); };
    if (Folder().empty()) return fail("no remote asset catalogue folder is set");

    const std::string path = Folder() + "/catalog.json";
    nlohmann::json catalog;
    std::string error;
    // The file is parsed anew for each request, so changes to it show at the next call.
    if (!LoadJsonFile(path, catalog, &error)) return fail("the remote asset catalogue " + path + " could not be read: " + error);
    if (!catalog.is_object()) return fail("the remote asset catalogue " + path + " is not an object of labels");

    std::vector<ResourceLocation> locations;
    if (auto it = catalog.find(label); it != catalog.end()) {
        if (!it->is_array()) return fail("label \"" + label + "\" in " + path + " is not a list of resource paths");
        for (const auto& entry : *it) {
            // One bad entry fails the whole request; locations gathered before it are dropped.
            if (!entry.is_string()) return fail("label \"" + label + "\" in " + path + " lists something that is not a resource path");
            locations.push_back({entry.get<std::string>()});
        }
    }
    // The empty error is what makes Status() report Succeeded, even with no locations.
    return std::make_shared<LocationsOperation>(std::move(locations), std::string());
}

std::shared_ptr<AssetOperation> LoadAssetAsync(const ResourceLocation& location) {
    // Turned away here, a missing path avoids the error Resources::Load would log.
    if (!Resources::Exists(location.path))
        return std::make_shared<AssetOperation>(Ref<GameObject>(), "no remote asset at " + location.path);
    // Exists() also holds for data assets; only a template is an asset this service can load.
    GameObject* templ = Resources::Load(location.path);
    if (!templ) return std::make_shared<AssetOperation>(Ref<GameObject>(), location.path + " is not a template");
    return std::make_shared<AssetOperation>(Ref<GameObject>(templ), std::string());
}

}  // namespace Engine::RemoteAssets

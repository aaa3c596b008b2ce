// Stand-in for a remote asset service: a catalogue that lists resource paths by label, read from
// "<folder>/catalog.json" as {"label": ["Folder/Name", ...], ...}. Loading a location yields the template
// registered with Resources under its path. Answers arrive on the next frame, as a remote service's would.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace Engine::RemoteAssets {

// Where one asset lives; its text form is the resource path.
struct ResourceLocation {
    std::string path;
    const std::string& ToString() const { return path; }
};

enum class OperationStatus { None, Succeeded, Failed };

// The answer to one request. Until IsDone() the status is None and the result empty.
template <class T>
class Operation {
public:
    Operation(T result, std::string error)
        : result(std::move(result)), error(std::move(error)), readyFrame(Time::frameCount() + 1) {}

    bool IsDone() const { return Time::frameCount() >= readyFrame; }
    OperationStatus Status() const {
        if (!IsDone()) return OperationStatus::None;
        return error.empty() ? OperationStatus::Succeeded : OperationStatus::Failed;
    }
    // Empty unless the request succeeded.
    const T& Result() const { return Status() == OperationStatus::Succeeded ? result : empty; }
    // Why it failed; empty otherwise.
    const std::string& Error() const { return IsDone() ? error : none; }

private:
    T result;
    std::string error;
    int64_t readyFrame;
    static inline const T empty{};
    static inline const std::string none;
};

using LocationsOperation = Operation<std::vector<ResourceLocation>>;
using AssetOperation = Operation<Ref<GameObject>>;

// The folder holding catalog.json. Until one is set every request for locations fails.
void SetCatalogFolder(std::string folder);
const std::string& CatalogFolder();

// Every location under the label, in catalogue order; an unknown label gives an empty list.
// Fails when the catalogue file is missing or malformed.
std::shared_ptr<LocationsOperation> LoadResourceLocationsAsync(const std::string& label);
// Fails when nothing is registered with Resources under the location's path.
std::shared_ptr<AssetOperation> LoadAssetAsync(const ResourceLocation& location);

}  // namespace Engine::RemoteAssets

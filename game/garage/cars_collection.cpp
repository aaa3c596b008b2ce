/*
 * Builds the list of car templates on first use: the resource folder sorted by price, then remote
 * cars appended by a coroutine that runs over several frames. The list sits in an optional, so
 * "not loaded yet" stays distinct from "loaded but empty". Because a position in it identifies a
 * car, the remote step only appends and leaves earlier positions alone. LoadData starts a new list
 * and so drops remote cars; it belongs before LoadRemoteData, not after.
 */
#include "game/garage/cars_collection.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/remote_assets.h"
#include "engine/resources/resources.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

// A template is never woken, so its controller may not have looked up its statistics yet.
const CarStats* StatsOf(const CarController& car) {
    if (const CarStats* stats = car.Stats()) return stats;
    return car.GetComponent<CarStats>();
}

// A car without statistics gets 0 here, which is also its key in the sort.
int64_t PriceOf(const CarController& car) {
    const CarStats* stats = StatsOf(car);
    return stats ? stats->price : 0;
}

}  // namespace

void CarsCollection::Awake() {
    // A later copy has to return before the assignment below, or the static reference would name
    // an object that is being destroyed.
    if (instance && instance.Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::GameObject::DontDestroyOnLoad(gameObject());
}

const std::vector<Engine::Ref<CarController>>& CarsCollection::Collection() {
    if (!collection) LoadData();
    return *collection;
}

void CarsCollection::LoadData() {
    // The old vector is destroyed here, so iterators and element references taken from
    // Collection() end with it.
    collection.emplace();
    LoadLocalData();
}

void CarsCollection::LoadLocalData() {
    if (!collection) collection.emplace();
    std::vector<CarController*> cars = Engine::Resources::LoadAll<CarController>(kResourceFolder);
    for (const CarController* car : cars)
        if (!StatsOf(*car)) Engine::Log::Warning("CarsCollection: " + car->gameObject()->name() + " has no CarStats; it counts as free");
    // Sorts just this batch, before it is appended: prices 300, 0, 300 become 0, 300, 300.
    std::stable_sort(cars.begin(), cars.end(),
                     [](const CarController* a, const CarController* b) { return PriceOf(*a) < PriceOf(*b); });
    for (CarController* car : cars) collection->emplace_back(car);
}

std::shared_ptr<RemoteLoadTask> CarsCollection::LoadRemoteData() {
    auto task = std::make_shared<RemoteLoadTask>();
    // Remote cars go after the local ones, so the local list must exist first.
    Collection();
    StartCoroutine(LoadRemote(task));
    return task;
}

// The task is taken by value so that the coroutine keeps its own share across the waits, even if
// the caller drops the one it got.
Engine::Coroutine CarsCollection::LoadRemote(std::shared_ptr<RemoteLoadTask> task) {
    using Engine::RemoteAssets::OperationStatus;
    Engine::Log::Message("LoadRemoteData: Starting.");
    auto locations = Engine::RemoteAssets::LoadResourceLocationsAsync(kRemoteLabel);
    // The waits capture plain pointers: GCC 12 destroys a lambda in a co_await expression twice, which
    // would release a captured shared_ptr one time too many.
    const auto* pendingLocations = locations.get();
    co_await Engine::WaitUntil([pendingLocations] { return pendingLocations->IsDone(); });
    if (locations->Status() == OperationStatus::Failed) {
        // The error is stored before completed is set, so whoever sees completed can also read the
        // reason.
        task->error = locations->Error();
        task->completed = true;
        co_return;
    }

    Engine::Log::Message("LoadRemoteData: Iterating locations.");
    for (const auto& location : locations->Result()) {
        Engine::Log::Message("LoadRemoteData: Loading " + location.ToString());
        auto handle = Engine::RemoteAssets::LoadAssetAsync(location);
        const auto* pendingAsset = handle.get();
        co_await Engine::WaitUntil([pendingAsset] { return pendingAsset->IsDone(); });
        if (handle->Status() == OperationStatus::Failed) {
            task->error = handle->Error();
            task->completed = true;
            co_return;
        }
        // An asset without a CarController is passed over without an error.
        if (Engine::GameObject* templ = handle->Result().Get())
            if (CarController* car = templ->GetComponent<CarController>()) collection->emplace_back(car);
        handle.reset();
    }
    Engine::Log::Message("LoadRemoteData: Done.");
    task->completed = true;
}

bool CarsExtensions::IsInCollection(int carId) {
    const auto& won = UserData::SpinCarsUnlocked;
    return std::find(won.begin(), won.end(), carId) != won.end();
}

}  // namespace Korvane

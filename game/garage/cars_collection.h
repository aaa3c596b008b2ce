// The catalogue: every car template the garage can show, ordered by price. A car's position in it (its
// catalogue index) is how the showroom, the prize wheel and the profile name the car.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

// The outcome of CarsCollection::LoadRemoteData, filled in when the load has finished.
struct RemoteLoadTask {
    bool completed = false;
    // Set when the load stopped at an error; the cars appended before it stay in the catalogue.
    std::string error;
};

class CarsCollection final : public Engine::Behaviour {
    ENGINE_COMPONENT(CarsCollection)
public:
    static constexpr const char* kResourceFolder = "Cars Collection";
    static constexpr const char* kRemoteLabel = "car-prefab";

    static CarsCollection* Instance() { return instance.Get(); }

    // The car templates; loads them first when nothing was loaded yet.
    const std::vector<Engine::Ref<CarController>>& Collection();
    // Rebuilds the list from the resource folder.
    void LoadData();
    // Appends the templates of the resource folder, cheapest first; equal prices keep the folder's order.
    void LoadLocalData();
    // Appends, unsorted, every car the remote asset service lists under kRemoteLabel. The load runs as a
    // routine of this object, one asset per frame at most.
    std::shared_ptr<RemoteLoadTask> LoadRemoteData();

    // The first live catalogue keeps its place; a later copy removes its own object.
    void Awake() override;

private:
    Engine::Coroutine LoadRemote(std::shared_ptr<RemoteLoadTask> task);

    static inline Engine::Ref<CarsCollection> instance;
    std::optional<std::vector<Engine::Ref<CarController>>> collection;
};

struct CarsExtensions {
    // True when the car at this catalogue index was won on the prize wheel.
    static bool IsInCollection(int carId);
};

}  // namespace Korvane

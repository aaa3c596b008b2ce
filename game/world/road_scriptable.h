// A road the menu offers: identity, scenery, display data, price and its setup and segment set.
// Open and owned are run-time states; the profile's RoadsUnlocked keeps a purchase across runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/shared/product_interfaces.h"
#include "game/shared/game_types.h"
#include "game/world/road_interfaces.h"
#include "game/world/road_scriptable_config.h"
#include "game/world/road_scriptable_setup.h"

namespace Korvane {

class RoadScriptable final : public IRoad, public virtual IOpenable, public virtual IBuyableProduct, public virtual IOwnable {
public:
    RoadType id = RoadType::Highway;
    Korvane::TerrainType terrainType = Korvane::TerrainType::desert;
    std::string name;
    std::string icon;
    int32_t price = 0;
    std::shared_ptr<RoadScriptableSetup> setup;
    std::shared_ptr<RoadScriptableConfig> config;
    bool isOpenByDefault = false;

    // IRoad
    RoadType Id() const override { return id; }
    Korvane::TerrainType TerrainType() const override { return terrainType; }
    std::shared_ptr<const IRoadSetup> Setup() const override { return setup; }
    std::shared_ptr<const IRoadConfig> Config() const override { return config; }

    // IOpenable: Unlock and Lock leave the profile alone.
    bool IsOpen() const override { return isOpen; }
    bool IsOpenByDefault() const override { return isOpenByDefault; }
    void Unlock() override { isOpen = true; }
    void Lock() override { isOpen = false; }

    // IBuyableProduct
    const std::string& Name() const override { return name; }
    int32_t Price() const override { return price; }
    const std::string& Icon() const override { return icon; }

    // IOwnable: the buy flow calls it once the road is paid for; opens it and saves the unlock.
    void Own() override;

    // Roads are bought with coins only; nothing describes them.
    const std::string& Description() const { return description; }
    bool IsOwned() const { return isOwned; }
    // Back to the state before a purchase; a road open by default stays open.
    void UnOwn();

private:
    void WriteUnlock(int value) const;

    std::string description;
    bool isOpen = false;
    bool isOwned = false;
};

}  // namespace Korvane

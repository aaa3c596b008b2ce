// The one buy routine of the garage: roads, cars, upgrade levels, paints and wheels are all paid here.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "game/shared/product_interfaces.h"

namespace Korvane {

class BuyController {
public:
    // Raised when the coins do not suffice; every garage screen with a coin label flashes it. Listeners
    // run in the order they subscribed.
    static inline Engine::Event<const IBuyableProduct&> OnFundsWarning;

    // Pays the price (the profile is saved), owns the product, then runs onSuccess. Not enough coins:
    // raises OnFundsWarning and changes nothing. True when the product was bought.
    static bool Buy(IBuyableProduct* product, const std::function<void()>& onSuccess = {});
};

}  // namespace Korvane

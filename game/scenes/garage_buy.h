// The one coin purchase of the garage screens: enough coins pay for the product and own it, too few flash
// every garage coin label and buy nothing.
#pragma once

#include <functional>

namespace Korvane {

class IBuyableProduct;

// True when the product was bought; `onSuccess` then runs.
bool GarageBuy(IBuyableProduct* product, const std::function<void()>& onSuccess);

}  // namespace Korvane

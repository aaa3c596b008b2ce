/*
 * Charges first, then marks the product as owned, then calls back, so onSuccess already finds it
 * owned.
 */
#include "game/garage/buy_controller.h"

#include "game/profile/user_data.h"

namespace Korvane {

bool BuyController::Buy(IBuyableProduct* product, const std::function<void()>& onSuccess) {
    if (!product) return false;
    // Coins equal to the price are enough.
    if (UserData::Funds() < product->Price()) {
        OnFundsWarning.Raise(*product);
        return false;
    }
    UserData::AddFunds(-static_cast<int64_t>(product->Price()));
    product->Own();
    if (onSuccess) onSuccess();
    return true;
}

}  // namespace Korvane

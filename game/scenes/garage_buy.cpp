/*
 * Compares the price with the funds before anything changes, so a refusal leaves both the funds
 * and the product untouched.
 */
#include "game/scenes/garage_buy.h"

#include "game/profile/user_data.h"
#include "game/scenes/customization_controller.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/scenes/upgrade_controller.h"
#include "game/shared/product_interfaces.h"

namespace Korvane {

bool GarageBuy(IBuyableProduct* product, const std::function<void()>& onSuccess) {
    if (!product) return false;
    // Funds equal to the price are enough: 500 coins buy a 500-coin product and leave 0.
    if (UserData::Funds() < product->Price()) {
        if (auto* menu = MenuInterfaceController::Instance()) menu->FundsWarning();
        if (auto* customization = CustomizationController::Instance()) customization->FundsWarning();
        if (auto* upgrade = UpgradeController::Instance()) upgrade->FundsWarning();
        return false;
    }
    UserData::SetFunds(UserData::Funds() - product->Price());
    product->Own();
    // Runs after the payment and Own(), and may be empty.
    if (onSuccess) onSuccess();
    return true;
}

}  // namespace Korvane

// A plain buyable record set up in the car templates; its owned and open states live for the run.
#pragma once

#include <cstdint>
#include <string>

#include "game/shared/product_interfaces.h"

namespace Korvane::BuyableProducts {

// Owned and open are separate flags: Own does not open the product and Unlock does not mark it
// owned, so a caller that wants both must call both.
class BuyableProduct : public virtual IBuyableProduct {
public:
    BuyableProduct() = default;
    BuyableProduct(std::string name, int32_t price, bool isOpenByDefault = false)
        : name(std::move(name)), price(price), isOpenByDefault(isOpenByDefault) {}

    std::string name;
    std::string description;
    std::string icon;
    int32_t price = 0;
    // Does not feed into IsOpen: a product that is open by default still reports closed until
    // Unlock is called.
    bool isOpenByDefault = false;

    const std::string& Name() const override { return name; }
    int32_t Price() const override { return price; }
    const std::string& Icon() const override { return icon; }
    bool IsOpen() const override { return isOpen; }
    bool IsOpenByDefault() const override { return isOpenByDefault; }
    void Unlock() override { isOpen = true; }
    void Lock() override { isOpen = false; }
    void Own() override { isOwned = true; }
    bool IsOwned() const { return isOwned; }

private:
    // Set by Own and never cleared in this class, whereas Lock takes back isOpen.
    bool isOwned = false;
    bool isOpen = false;
};

}  // namespace Korvane::BuyableProducts

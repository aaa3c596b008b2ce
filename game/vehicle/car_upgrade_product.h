// One upgrade level of a car: a buyable product with the bonuses it brings.
#pragma once

#include "game/shared/buyable_product.h"

namespace Korvane::BuyableProducts {

class CarUpgradeProduct : public BuyableProduct {
public:
    using BuyableProduct::BuyableProduct;

    float accelerationBonus = 0.0f;
    float secondsTo100Bonus = 0.0f;
    float topSpeedBonus = 0.0f;
    float handlingBonus = 0.0f;
    float brakingPowerBonus = 0.0f;

    float AccelerationBonus() const { return accelerationBonus; }
    float SecondTo100Bonus() const { return secondsTo100Bonus; }
    float TopSpeedBonus() const { return topSpeedBonus; }
    float HandlingBonus() const { return handlingBonus; }
    float BrakingPowerBonus() const { return brakingPowerBonus; }
};

}  // namespace Korvane::BuyableProducts

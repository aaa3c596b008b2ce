// The prize wheel's records: what a slice can hold and the sprites of a theme.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/color.h"

namespace Engine {
struct Sprite;
}

namespace Spinvale {

enum class RewardType { Coin = 0, Ticket = 1, Car = 2, Tire = 3 };
enum class TurnType { PaidOnly = 0, FreeOnly = 1, Both = 2 };

struct RewardItem {
    Engine::Color itemBgColor = Engine::Color::white();
    // Coins for a Coin slice, the catalogue index for a Car slice.
    std::int32_t amountOrID = 0;
    // Shown on slices that are not coins; won car slices are removed by it.
    std::string name;
    RewardType rewardType = RewardType::Coin;
    std::shared_ptr<Engine::Sprite> rewardSprite;

    const std::shared_ptr<Engine::Sprite>& rewardSp() const { return rewardSprite; }
};

struct UITheme {
    std::shared_ptr<Engine::Sprite> borderSprite, backButonBg, addMoreButtonBg, arrowSprite, spinButtonBg;
};

}  // namespace Spinvale

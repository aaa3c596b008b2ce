// The wheel's scene settings: the prizes in strip order, the turns offered, the themes and the pin sprites.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/prizewheel/reward_item.h"

namespace Spinvale {

class Config final : public Engine::Behaviour {
    ENGINE_COMPONENT(Config)
public:
    // Found in the scene on first use.
    static Config* Instance();

    // Whole strip lengths every spin travels.
    int speed = 3;
    // Coins a paid turn needs to be possible.
    int spinTurnCost = 300;
    float spinDurationMin = 3, spinDurationMax = 5;
    bool freeTurn = true, paidTurn = true;
    std::vector<RewardItem> rewarItem = std::vector<RewardItem>(8);
    std::vector<UITheme> themes;
    int selectedTheme = 0;
    std::vector<std::shared_ptr<Engine::Sprite>> rewardSprites;
    // [0] the idle pin, [1] the pin being hit.
    std::array<std::shared_ptr<Engine::Sprite>, 2> pointSprite;

    // themes[selectedTheme], or an empty theme when there is none.
    const UITheme& CurrentTheme() const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<Config> instance;
};

}  // namespace Spinvale

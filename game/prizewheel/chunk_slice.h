// One prize slice of the strip: its background, icon, the amount or name, and its win display.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/prizewheel/reward_item.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Spinvale {

class EndRewardObject;

class ChunkSlice final : public Engine::Behaviour {
    ENGINE_COMPONENT(ChunkSlice)
public:
    Engine::Ref<Engine::Image> spRend, iconSpRend;
    Engine::Ref<Engine::Text> valueText;
    Engine::Ref<EndRewardObject> endRewardObj;
    RewardType rewardType = RewardType::Coin;

    int rewardC() const { return _reward; }
    void SetRewardC(int value);
    const std::string& rewardName() const { return nameReward; }
    void SetRewardName(const std::string& value);
    // The slice's local x, in wheel units.
    float Pos() const;

    void SetValues(const RewardItem& item, float x);
    void SetType_Count(const RewardItem& item);

private:
    int _reward = 0;
    std::string nameReward;
};

}  // namespace Spinvale

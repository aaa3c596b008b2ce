/*
 * Fills a slice and its win display from one RewardItem. SetValues is the full path, from colours
 * and text to the place in the strip; references left empty are skipped.
 */
#include "game/prizewheel/chunk_slice.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/prizewheel/end_reward_object.h"
#include "game/prizewheel/strip_units.h"

namespace Spinvale {

void ChunkSlice::SetRewardC(int value) {
    _reward = value;
    if (valueText) valueText->text = std::to_string(value);
}

void ChunkSlice::SetRewardName(const std::string& value) {
    nameReward = value;
    if (valueText) valueText->text = value;
}

float ChunkSlice::Pos() const { return transform()->localPosition().x; }

void ChunkSlice::SetType_Count(const RewardItem& item) {
    rewardType = item.rewardType;
    SetRewardC(item.amountOrID);
    // Both setters write the same text, so the name has to come second to replace the number. A
    // coin prize keeps its amount.
    if (item.rewardType != RewardType::Coin) SetRewardName(item.name);
}

void ChunkSlice::SetValues(const RewardItem& item, float x) {
    if (endRewardObj) endRewardObj->SetActive(false);
    if (spRend) spRend->color = item.itemBgColor;
    if (iconSpRend) iconSpRend->sprite = item.rewardSprite;
    SetType_Count(item);
    PlaceInStrip(gameObject(), {x, 0});
    // The slice is filled and placed by now, so one without a win display is still complete.
    if (!endRewardObj) return;
    // Writes the number into the texts that ShowName then overwrites for other prizes, so it must
    // run first.
    endRewardObj->AssignValues(item.itemBgColor, item.rewardSprite, item.amountOrID);
    // A car's catalogue index means nothing to the player: the win shows what the slice shows.
    if (item.rewardType != RewardType::Coin) endRewardObj->ShowName(item.name);
}

}  // namespace Spinvale

/*
 * Lays the prizes out as two equal strips of slices side by side, starts the strip's motion and
 * grants what the slice in currentReward holds. SetupSpinWheel clones the second strip from the
 * first, and ReinitChinkSlices hands prizes and places to both, slot for slot. RewardPlayer closes
 * a spin; a newly won car also schedules RemoveCurrentReward, which takes its slices out and lays
 * out the rest. The slice lists, the prizes that pass IsWonCar and listAnim->tileSizeX describe
 * the same strip and have to change together.
 */
#include "game/prizewheel/spin_scroller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "game/audio/sound_effects.h"
#include "game/garage/cars_collection.h"
#include "game/prizewheel/chunk_slice.h"
#include "game/prizewheel/config.h"
#include "game/prizewheel/end_reward_object.h"
#include "game/prizewheel/list_animator.h"
#include "game/prizewheel/strip_units.h"
#include "game/prizewheel/ui_manager.h"
#include "game/profile/user_car_data.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Spinvale {

using Korvane::UserData;

SpinScroller* SpinScroller::Instance() {
    if (!instance) instance = Engine::FindObjectOfType<SpinScroller>(true);
    return instance.Get();
}

void SpinScroller::Awake() {
    if (!instance) instance = this;
    // The text must equal the one given to Invoke in RewardPlayer, since the delayed call is found
    // by this name.
    RegisterInvokable("RemoveCurrentReward", &SpinScroller::RemoveCurrentReward);
    if (Config* config = Config::Instance()) _rewardItems = config->rewarItem;
    SetupSpinWheel();
}

// Clears the shared pointer only when it refers to this object, so destroying a second scroller
// leaves the first one reachable.
void SpinScroller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The car kept across scenes would stand in front of the wheel; it comes back when the wheel closes.
void SpinScroller::OnEnable() {
    // Only a car that is active is remembered, so OnDisable never switches on one that was already
    // off.
    if (auto* car = Engine::FindObjectOfType<Korvane::CarController>(); car && car->gameObject()->activeSelf()) {
        hiddenCar = car->gameObject();
        car->gameObject()->SetActive(false);
    }
}

void SpinScroller::OnDisable() {
    if (hiddenCar) hiddenCar->SetActive(true);
    hiddenCar = nullptr;
}

bool SpinScroller::IsWonCar(const RewardItem& item) {
    return item.rewardType == RewardType::Car && Korvane::CarsExtensions::IsInCollection(item.amountOrID);
}

// The sound channels come first, so they exist even when a reference is not set and the strip
// stays empty. Cars already owned get no slice, which makes chunkSlices shorter than _rewardItems.
void SpinScroller::SetupSpinWheel() {
    for (auto& channel : audSource) {
        channel = gameObject()->AddComponent<Engine::AudioSource>();
        channel->playOnAwake = false;
        channel->loop = false;
    }
    if (!chunkSliceTemplate || !chunksParent || !listAnim) {
        Engine::Log::Warning("SpinScroller: the slice template, the strip or its animator is not set; the wheel stays empty");
        return;
    }
    for (size_t i = 0; i < _rewardItems.size(); ++i) {
        if (IsWonCar(_rewardItems[i])) continue;
        Engine::GameObject* slice = Engine::Instantiate(chunkSliceTemplate.Get(), chunksParent.Get());
        slice->SetName("Cunk Value " + std::to_string(i));
        slice->SetActive(true);
        chunkSlices.emplace_back(slice->GetComponent<ChunkSlice>());
    }
    ReinitChinkSlices();
    listAnim->tileSizeX = unitXSize * static_cast<float>(chunkSlices.size());

    // Cloned only after the first strip is filled, so the copy has the same number of slices. It
    // sits one strip length to the right, where the first strip ends: four slices of 7.5 put it at
    // x = 30.
    Engine::GameObject* copy = Engine::Instantiate(chunksParent->gameObject(), listAnim->transform());
    copy->SetName(chunksParent->gameObject()->name() + " Copy");
    obj2 = copy;
    secondChunksParent = copy->transform();
    PlaceInStrip(copy, {listAnim->tileSizeX, 0});
    for (ChunkSlice* slice : copy->GetComponentsInChildren<ChunkSlice>(true)) secondChunkSlices.emplace_back(slice);
    // The copy carries every slice's prize already; set again so both strips always match slot for slot.
    ReinitChinkSlices();
    if (particleAnim) particleAnim->SetActive(false);
}

// Walks the prizes with a separate slot counter j that skips owned cars, the same filter
// SetupSpinWheel used, so slot j in both strips gets the same prize. For four prizes, none owned,
// the slots lie at -15, -7.5, 0 and 7.5.
void SpinScroller::ReinitChinkSlices() {
    const float n = static_cast<float>(_rewardItems.size());
    // n counts owned cars too, so the first slot stays where it is when a car slice is removed,
    // and the strip gets shorter only on its right.
    const float base = -0.5f * unitXSize * n;
    size_t j = 0;
    for (const RewardItem& item : _rewardItems) {
        if (IsWonCar(item)) continue;
        if (j >= chunkSlices.size()) break;
        const float x = base + unitXSize * static_cast<float>(j);
        if (ChunkSlice* slice = chunkSlices[j].Get()) slice->SetValues(item, x);
        // The second list is still empty during the first call from SetupSpinWheel.
        if (j < secondChunkSlices.size())
            if (ChunkSlice* slice = secondChunkSlices[j].Get()) slice->SetValues(item, x);
        ++j;
    }
    if (!listAnim) return;
    // The length depends on the slices left, so after a removal the second strip has to move up to
    // the new end of the first, or a gap would open between them.
    listAnim->tileSizeX = unitXSize * static_cast<float>(chunkSlices.size());
    if (obj2) PlaceInStrip(obj2.Get(), {listAnim->tileSizeX, 0});
}

void SpinScroller::StartSpin() {
    if (UIManager* ui = UIManager::Instance(); ui && ui->_animCost) ui->_animCost->SetActive(false);
    // UIManager refuses clicks on both spin buttons while this is set; RewardPlayer clears it.
    spinning = true;
    if (listAnim) listAnim->StartSpin();
}

void SpinScroller::HitStart(Engine::Image* sprite) {
    PlayHitClip();
    if (Config* config = Config::Instance(); sprite && config) sprite->sprite = config->pointSprite[1];
}

void SpinScroller::HitEnd(Engine::Image* sprite) {
    if (Config* config = Config::Instance(); sprite && config) sprite->sprite = config->pointSprite[0];
}

// Takes the first channel that is not playing, so quick ticks overlap instead of cutting each
// other off. When all five are busy the tick is dropped.
void SpinScroller::PlayHitClip() {
    for (auto& channel : audSource) {
        if (!channel || channel->isPlaying()) continue;
        channel->clip = pointHitSound;
        channel->Play();
        return;
    }
}

// Ends the spin before anything else, so the buttons work again even when no slice was hit. A
// break inside the switch skips only the grant; the particles and the slice's end animation still
// follow.
void SpinScroller::RewardPlayer() {
    spinning = false;
    // Kept for the delayed RemoveCurrentReward, which would otherwise depend on currentReward not
    // changing in the meantime.
    tempReward = currentReward;
    ChunkSlice* slice = currentReward.Get();
    if (!slice) return;
    UIManager* ui = UIManager::Instance();
    switch (slice->rewardType) {
        case RewardType::Coin: {
            UserData::AddFunds(slice->rewardC());
            if (ui && ui->coinsText) ui->coinsText->text = std::to_string(UserData::Funds());
            if (auto* sounds = Korvane::SoundEffects::Instance()) sounds->Play("Coins");
            break;
        }
        case RewardType::Car: {
            Korvane::CarsCollection* catalogue = Korvane::CarsCollection::Instance();
            if (!catalogue) break;
            if (auto* sounds = Korvane::SoundEffects::Instance()) {
                sounds->Play("Unlock");
                sounds->Play("Gear Changing");
            }
            const int index = slice->rewardC();
            const auto& cars = catalogue->Collection();
            // A car already owned or an index outside the catalogue adds nothing to the profile;
            // the check also has to come before the lookup below.
            if (Korvane::CarsExtensions::IsInCollection(index) || index < 0 || index >= static_cast<int>(cars.size())) break;
            Korvane::CarController* templ = cars[static_cast<size_t>(index)].Get();
            Korvane::CarStats* stats = templ ? templ->GetComponent<Korvane::CarStats>() : nullptr;
            if (!stats) break;
            // The profile stores the car by the Id from its stats, while SpinCarsUnlocked keeps
            // the catalogue index.
            UserData::UserCarDatas().push_back(std::make_shared<Korvane::UserCarData>(stats->Id()));
            UserData::SpinCarsUnlocked.push_back(index);
            // Saved at once, so the car is kept even if the screen closes before the delayed
            // removal runs.
            UserData::SaveState();
            Invoke("RemoveCurrentReward", 3.0f);
            break;
        }
        case RewardType::Ticket:
        case RewardType::Tire: break;
    }
    if (particleAnim) particleAnim->SetActive(true);
    if (slice->endRewardObj) slice->endRewardObj->PlayAnim(slice->rewardType == RewardType::Coin);
}

void SpinScroller::RemoveCurrentReward() {
    // Copied, because the slice it comes from is destroyed below while the name is still being
    // compared.
    const std::string name = tempReward ? tempReward->rewardName() : std::string();
    auto removeFrom = [&name](std::vector<Engine::Ref<ChunkSlice>>& slices) {
        // Runs from the back so that erasing slot i does not shift the slots still to be visited.
        for (size_t i = slices.size(); i-- > 0;) {
            ChunkSlice* slice = slices[i].Get();
            if (!slice || slice->rewardType != RewardType::Car || slice->rewardName() != name) continue;
            slices.erase(slices.begin() + static_cast<std::ptrdiff_t>(i));
            // Off at once so it neither draws nor touches the pointer until it is gone.
            slice->gameObject()->SetActive(false);
            Engine::Object::Destroy(slice->gameObject());
        }
    };
    removeFrom(chunkSlices);
    removeFrom(secondChunkSlices);
    // A removed slice was switched off above, which is how a currentReward that pointed to it is
    // recognised and dropped.
    if (currentReward && !currentReward->gameObject()->activeSelf()) currentReward = nullptr;
    UserData::SaveState();
    ReinitChinkSlices();
}

}  // namespace Spinvale

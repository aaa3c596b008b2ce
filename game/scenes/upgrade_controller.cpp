/*
 * Fills the upgrade screen for one car and sells it the next level of engine, handling or brakes.
 * Enter stores the car and redraws bars, buttons, prices and levels from it. The three Upgrade
 * methods go through Buy, which looks up the next product and passes GarageBuy a callback. That
 * callback raises the level in the car's record, calls Enter again to redraw, and saves. Until
 * Enter has set a car, Buy does nothing.
 */
#include "game/scenes/upgrade_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/audio/sound_effects.h"
#include "game/profile/user_data.h"
#include "game/scenes/garage_buy.h"
#include "game/ui/funds_label.h"
#include "game/ui/ui_stat.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"
#include "game/vehicle/car_upgrade_stats.h"

namespace Korvane {
namespace {

using Product = CarControllerExtensions::Product;

// The fully upgraded figure is the bar's maximum, so the gap above the fill is what upgrades can
// still add.
void ShowStat(UIStat* stat, float value, float fullyUpgraded) {
    if (!stat) return;
    stat->SetFillValue(value);
    stat->SetMaxValue(fullyUpgraded);
    stat->SetMaxValueColor(Engine::Color::white());
}

// A null next means no level is left to buy. With a price of 500, "Top Speed {0}$" reads "Top
// Speed 500$".
void SetLabel(Engine::Text* label, const Product* next, const char* format) {
    if (!label) return;
    label->text = next ? Engine::FormatComposite(format, next->Price(), std::string()) : UpgradeController::kMaxLevelText;
}

// Negative levels are raised to 0 before the cast, because -1 as a size_t would be huge and end up
// shown as the full level. With 5 upgrades, level 7 reads "Level 5 / 5".
void SetLevel(Engine::Text* label, int level, size_t count) {
    if (label) label->text = "Level " + std::to_string(std::min<size_t>(static_cast<size_t>(std::max(level, 0)), count)) + " / " + std::to_string(count);
}

}  // namespace

void UpgradeController::Awake() { instance = this; }

void UpgradeController::OnEnable() { UpdateFundsUI(true); }

void UpgradeController::Enter(CarController* target) {
    // Stored before the null check, so Enter(nullptr) clears the car and Buy then does nothing,
    // while the texts on screen stay as they were.
    currentCar = target;
    if (!target) return;
    carUpgradeStats = target->UpgradeStats();
    // Hands the car its own record again before the stats are read. After a purchase that record
    // holds the new level, so this stays ahead of the bars.
    target->SetUserData(target->UserCarData());
    CarUpgradeStats* lists = carUpgradeStats.Get();
    if (const CarStats* stats = target->Stats()) {
        ShowStat(accelerationUIStat.Get(), target->Acceleration(), stats->fullyUpgradedAcceleration);
        ShowStat(topSpeedUIStat.Get(), target->TopSpeed(), stats->fullyUpgradedTopSpeed);
        ShowStat(handlingUIStat.Get(), target->Handling(), stats->fullyUpgradedHandling);
        ShowStat(brakingPowerUIStat.Get(), target->BrakingPower(), stats->fullyUpgradedBrakingPower);
        if (auto* name = carNameText.Get()) name->text = stats->carName;
    }
    if (auto* b = upgradeEngineButton.Get()) b->interactable = !CarControllerExtensions::IsMaxEngineUpgradeLevel(*target, lists);
    if (auto* b = upgradeHandlingButton.Get()) b->interactable = !CarControllerExtensions::IsMaxHandlingUpgradeLevel(*target, lists);
    if (auto* b = upgradeBrakingPowerButton.Get()) b->interactable = !CarControllerExtensions::IsMaxBrakesPowerUpgradeLevel(*target, lists);

    SetLabel(upgradeEngineLabel.Get(), CarControllerExtensions::GetNextEngineUpgrade(*target, lists), " {0}$ {1}");
    SetLabel(upgradeAccelerationLabel.Get(), CarControllerExtensions::GetNextAccelerationUpgrade(*target, lists), "Acceleration {0}$");
    SetLabel(upgradeTopSpeedLabel.Get(), CarControllerExtensions::GetNextTopSpeedUpgrade(*target, lists), "Top Speed {0}$");
    SetLabel(upgradeHandlingLabel.Get(), CarControllerExtensions::GetNextHandlingUpgrade(*target, lists), " {0}$");
    SetLabel(upgradeBrakingPowerLabel.Get(), CarControllerExtensions::GetNextBrakesPowerUpgrade(*target, lists), " {0}$");

    // The levels need both the car's record and the upgrade lists; if either is missing, the old
    // texts stay.
    if (const auto& record = target->UserCarData(); record && lists) {
        SetLevel(engineLevelText.Get(), record->EngineUpgradeLevel, lists->EngineUpgrades().size());
        SetLevel(handlingLevelText.Get(), record->HandlingUpgradeLevel, lists->HandlingUpgrades().size());
        SetLevel(brakingPowerLevelText.Get(), record->BrakingPowerUpgradeLevel, lists->BrakingPowerUpgrades().size());
    }
    UpdateFundsUI(true);
}

void UpgradeController::Exit() {
    if (auto* effects = SoundEffects::Instance()) effects->Stop(soundIndex);
    UserData::SaveState();
}

void UpgradeController::UpgradeEngine() { Buy(Kind::Engine); }
void UpgradeController::UpgradeHandling() { Buy(Kind::Handling); }
void UpgradeController::UpgradeBrakesPower() { Buy(Kind::BrakingPower); }

void UpgradeController::Buy(Kind kind) {
    CarController* car = currentCar.Get();
    if (!car) return;
    CarUpgradeStats* lists = carUpgradeStats.Get();
    Product* next = kind == Kind::Engine     ? CarControllerExtensions::GetNextEngineUpgrade(*car, lists)
                    : kind == Kind::Handling ? CarControllerExtensions::GetNextHandlingUpgrade(*car, lists)
                                             : CarControllerExtensions::GetNextBrakesPowerUpgrade(*car, lists);
    if (!next) return;
    // The callback looks the car up again instead of keeping the pointer from above, and stops if
    // it is gone.
    GarageBuy(next, [this, kind] {
        CarController* bought = currentCar.Get();
        if (!bought) return;
        const auto record = bought->UserCarData();
        auto& owned = UserData::UserCarDatas();
        // A record the profile does not hold yet is added, so the save below includes it. The
        // search keeps a second purchase from adding it twice.
        if (std::find(owned.begin(), owned.end(), record) == owned.end()) owned.push_back(record);
        int& level = kind == Kind::Engine     ? record->EngineUpgradeLevel
                     : kind == Kind::Handling ? record->HandlingUpgradeLevel
                                              : record->BrakingPowerUpgradeLevel;
        // level refers into the record itself. It has to rise before Enter reads the record: from
        // level 2, the screen then shows 3 and the price of the following level.
        ++level;
        Enter(bought);
        UpdateFundsUI(false);
        UserData::SaveState();
        if (auto* effects = SoundEffects::Instance()) effects->Play("Unlock");
    });
}

void UpgradeController::UpdateFundsUI(bool withoutAnimation) { FundsLabel::Update(fundsValueText.Get(), withoutAnimation); }

void UpgradeController::FundsWarning() { FundsLabel::Warning(fundsValueText.Get()); }

}  // namespace Korvane

/*
 * Keeps one live copy of a catalogue car on the stage and handles its purchase. Start, NextCar and
 * PreviousCar all lead to SelectCar, which replaces the copy, stores the index and updates the
 * name, lock, price and statistic bars. UnlockCar, Customize and Upgrade then work on that same
 * copy.
 */
#include "game/scenes/showroom_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/audio/sound_effects.h"
#include "game/garage/cars_collection.h"
#include "game/profile/user_data.h"
#include "game/scenes/menu_interface_controller.h"
#include "game/ui/ui_stat.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

void ClickSound() {
    if (auto* effects = SoundEffects::Instance()) effects->DefaultUISound();
}

void ShowStat(UIStat* stat, float value, float fullyUpgraded) {
    if (!stat) return;
    stat->SetFillValue(value);
    stat->SetMaxValue(fullyUpgraded);
    stat->SetMaxValueColor(Engine::Color::white());
}

}  // namespace

// Only records the number; the car on the stage changes through SelectCar.
void ShowroomController::SetCurrentCarIndex(int value) {
    currentCarIndex = value;
    Engine::Settings().SetInt(SettingsKeys::kShowroomIndex, value);
    Engine::Settings().Save();
}

void ShowroomController::Start() { StartCoroutine(StartShowroom()); }

Engine::Coroutine ShowroomController::StartShowroom() {
    // The stored index may lie outside the catalogue; SelectCar clamps it after the wait. Until
    // then no car is on the stage and UnlockCar does nothing.
    SetCurrentCarIndex(Engine::Settings().GetInt(SettingsKeys::kShowroomIndex, 0));
    co_await Engine::WaitForSecondsRealtime(0.1f);
    SelectCar(currentCarIndex);
}

void ShowroomController::NextCar() {
    // May step past the end, which SelectCar clamps: with five cars, going on from index 4 asks
    // for 5 and builds car 4 again.
    SelectCar(currentCarIndex + 1);
    ClickSound();
}

void ShowroomController::PreviousCar() {
    SelectCar(currentCarIndex - 1);
    ClickSound();
}

void ShowroomController::SelectCar(int index) {
    // The old copy goes before any early return, so an empty catalogue leaves an empty stage and a
    // null current car.
    if (CarController* shown = currentCar.Get()) Engine::Object::Destroy(shown->gameObject());
    currentCar = nullptr;
    CarsCollection* catalogue = CarsCollection::Instance();
    if (!catalogue) return;
    const auto& cars = catalogue->Collection();
    if (cars.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(cars.size()) - 1);
    const CarController* templ = cars[static_cast<size_t>(index)].Get();
    if (!templ) return;

    Engine::GameObject* copy = Engine::Instantiate(templ->gameObject());
    copy->transform()->SetPosition(stagePosition);
    copy->SetActive(true);
    auto* car = copy->GetComponent<CarController>();
    currentCar = car;
    const CarStats* stats = car->Stats();
    if (auto* name = carNameText.Get()) name->text = stats ? stats->carName : std::string();
    // Placed a second time, now shifted by the car's own offset, which is read from the copy once
    // it is active.
    copy->transform()->SetPosition(stagePosition - car->ZOffset());
    // Stores the clamped index, so the next visit starts from a place that exists.
    SetCurrentCarIndex(index);

    const auto record = UserData::FindCarData(stats ? stats->id : std::string());
    const bool unlocked = record || CarsExtensions::IsInCollection(index);
    if (auto* menu = menuInterfaceController.Get()) menu->SetCarLock(unlocked, stats ? stats->price : 0, car->IsDisabledToBuy);
    // The player's record goes in before the bars are read, so that they can reflect it.
    car->SetUserData(record);
    UpdateStatsUI();
}

void ShowroomController::UnlockCar() {
    CarController* car = currentCar.Get();
    if (!car || !car->Stats()) return;
    // An owned car is never sold twice: the record would be listed twice and the coins taken again.
    auto& owned = UserData::UserCarDatas();
    if (std::find(owned.begin(), owned.end(), car->UserCarData()) != owned.end() || UserData::FindCarData(car->Stats()->id)) return;
    const int64_t price = car->Stats()->price;
    // Funds equal to the price are enough: 500 coins buy a car for 500 and leave 0.
    if (UserData::Funds() < price) {
        if (auto* menu = MenuInterfaceController::Instance()) menu->FundsWarning();
        return;
    }
    // Record and payment both come after all the checks, so a refused purchase changes neither.
    owned.push_back(car->UserCarData());
    UserData::SetFunds(UserData::Funds() - price);
    if (auto* menu = menuInterfaceController.Get()) {
        menu->SetCarLock(true, 0, car->IsDisabledToBuy);
        menu->UpdateFundsUI(false);
    }
    if (auto* effects = SoundEffects::Instance()) {
        effects->Play("Unlock");
        effects->Play("Gear Changing");
    }
}

void ShowroomController::Customize() {
    if (auto* menu = menuInterfaceController.Get()) menu->GoToCustomization(currentCar.Get());
}

void ShowroomController::Upgrade() {
    if (auto* menu = menuInterfaceController.Get()) menu->GoToUpgrade(currentCar.Get());
}

void ShowroomController::UpdateStatsUI() {
    const CarController* car = currentCar.Get();
    // Without a car or its stats the bars keep their previous values.
    if (!car || !car->Stats()) return;
    const CarStats& stats = *car->Stats();
    ShowStat(accelerationUIStat.Get(), car->Acceleration(), stats.fullyUpgradedAcceleration);
    ShowStat(topSpeedUIStat.Get(), car->TopSpeed(), stats.fullyUpgradedTopSpeed);
    ShowStat(handlingUIStat.Get(), car->Handling(), stats.fullyUpgradedHandling);
    ShowStat(brakingPowerUIStat.Get(), car->BrakingPower(), stats.fullyUpgradedBrakingPower);
}

}  // namespace Korvane

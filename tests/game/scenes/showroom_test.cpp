/*
 * Runs the garage showroom from the outside: stepping through the cars, the lock display, buying,
 * and the same actions by keyboard and pad. The showroom holds one car at a time, named by an
 * index into the catalogue that is also written to the settings, and the menu's panels follow
 * whether that car is owned. Tests open the garage first, since the catalogue is complete only
 * after the remote car has arrived. Funds and ownership come from the shared profile, so tests set
 * the funds they need.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/input/game_controllers.h"

#include "engine/input/input.h"
#include "engine/storage/settings_store.h"
#include "engine/tween/tween.h"
#include "game/content/car_content.h"
#include "game/scenes/menu_scene.h"
#include "tests/game/scenes/garage_test_support.h"

namespace Korvane::GarageTest {
namespace {

class ShowroomTest : public GarageFixture {};

TEST_F(ShowroomTest, SteppingPastEitherEndStaysOnTheFirstOrLastCarAndStoresTheIndex) {
    OpenGarage();
    const int last = CarCount() - 1;
    // At least three cars, so that one step inwards from either end lands on a car that is not the
    // other end.
    ASSERT_GT(last, 1);
    struct Case {
        int from;
        bool next;
        int expected;
    };
    // The first two cases push against an end and must stay; the other two move one car inwards.
    for (const Case& c : {Case{0, false, 0}, Case{last, true, last}, Case{0, true, 1}, Case{last, false, last - 1}}) {
        Showroom().SelectCar(c.from);
        c.next ? Showroom().NextCar() : Showroom().PreviousCar();
        // The frame gives the car that was swapped out time to go, so that the count below finds
        // only the new one.
        Frames(1);
        EXPECT_EQ(Showroom().CurrentCarIndex(), c.expected) << "from " << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(Engine::Settings().GetInt(SettingsKeys::kShowroomIndex, -1), c.expected);
        // One car on display, the one the index names.
        EXPECT_EQ(Car().Stats()->id, CarsCollection::Instance()->Collection()[static_cast<size_t>(c.expected)]->GetComponent<CarStats>()->id);
        EXPECT_EQ(Engine::FindObjectsOfType<CarController>().size(), 1u);
    }
}

TEST_F(ShowroomTest, TheGarageReopensOnTheStoredCarClampedToTheCatalogue) {
    // 2 is taken as it is where the catalogue has that many cars; 999 is past the end and becomes
    // the last index.
    for (int stored : {2, 999}) {
        Engine::Settings().SetInt(SettingsKeys::kShowroomIndex, stored);
        OpenGarage();
        // Worked out after opening, because the remote car can raise the count while the garage
        // loads.
        const int expected = std::min(stored, CarCount() - 1);
        EXPECT_EQ(Showroom().CurrentCarIndex(), expected);
        // The corrected index is written back, so the setting does not keep pointing past the
        // catalogue.
        EXPECT_EQ(Engine::Settings().GetInt(SettingsKeys::kShowroomIndex, -1), expected);
    }
}

TEST_F(ShowroomTest, TheRemoteServicesCarJoinsTheCatalogueAfterTheLocalOnes) {
    OpenGarage();
    // A reference, so the count at the end sees whatever the second visit added.
    const auto& cars = CarsCollection::Instance()->Collection();
    ASSERT_FALSE(cars.empty());
    EXPECT_EQ(cars.back()->GetComponent<CarStats>()->carName, "Ombrae Tenebra");
    // Once per catalogue: coming back to the garage does not add it again.
    OpenGarage();
    EXPECT_EQ(std::count_if(cars.begin(), cars.end(), [](const auto& car) { return car->template GetComponent<CarStats>()->carName == "Ombrae Tenebra"; }), 1);
}

// Three ways to the same panels: a free car shows the options, a priced one the lock with its
// price, and a car won on the prize wheel the options again without being bought.
TEST_F(ShowroomTest, TheLockDisplayFollowsPriceOwnershipAndPrizeWheelWins) {
    OpenGarage();
    const int free = IndexOfPrice(0), cheap = IndexOfPrice(5000);
    // IndexOfPrice gives -1 when no car has the price, which must not reach SelectCar.
    ASSERT_GE(free, 0);
    ASSERT_GE(cheap, 0);

    Showroom().SelectCar(free);
    EXPECT_TRUE(Shown(Menu().optionsPanel));
    EXPECT_FALSE(Shown(Menu().lockPanel));

    Showroom().SelectCar(cheap);
    EXPECT_TRUE(Shown(Menu().lockPanel));
    EXPECT_TRUE(Shown(Menu().unlockButton));
    EXPECT_FALSE(Shown(Menu().wheelspinOnlyText));
    EXPECT_FALSE(Shown(Menu().optionsPanel));
    // The price is followed by a sprite tag that the text draws as an icon.
    EXPECT_EQ(TextOf(Menu().unlockValueText), "5000<sprite=0>");

    // Called directly with its last argument true, the case of a car that can only be won: the buy
    // button gives way to a text.
    Menu().SetCarLock(false, 5000, true);
    EXPECT_FALSE(Shown(Menu().unlockButton));
    EXPECT_TRUE(Shown(Menu().wheelspinOnlyText));

    // The wins are kept as catalogue indices. The car is selected again because the panels are
    // worked out on selection.
    UserData::SpinCarsUnlocked = {cheap};
    Showroom().SelectCar(cheap);
    EXPECT_TRUE(Shown(Menu().optionsPanel));
    EXPECT_FALSE(Shown(Menu().lockPanel));
}

TEST_F(ShowroomTest, BuyingWithExactlyThePriceOwnsTheCarSavesItAndPlaysTheUnlockSounds) {
    OpenGarage();
    const int cheap = IndexOfPrice(5000);
    Showroom().SelectCar(cheap);
    UserData::SetFunds(5000);
    Showroom().UnlockCar();
    EXPECT_EQ(UserData::Funds(), 0);
    const std::string id = Car().Stats()->id;
    ASSERT_NE(UserData::FindCarData(id), nullptr);
    // The same record, not an equal copy, so later changes to the car reach what the profile
    // saves.
    EXPECT_EQ(UserData::FindCarData(id), Car().UserCarData());
    EXPECT_TRUE(Shown(Menu().optionsPanel));
    // Oldest first, so the unlock sound has to come before the gear sound.
    EXPECT_EQ(LastClips(2), (std::vector<std::string>{"Unlock", "Gear Changing"}));
    std::ifstream file(UserData::SaveFilePath());
    std::stringstream saved;
    saved << file.rdbuf();
    // The car's id in the file shows that the purchase was saved at once, without leaving the
    // garage.
    EXPECT_NE(saved.str().find(id), std::string::npos);

    // A second purchase of an owned car (a script, a stale button) takes nothing and lists nothing twice.
    UserData::SetFunds(5000);
    Showroom().UnlockCar();
    EXPECT_EQ(UserData::Funds(), 5000);
    EXPECT_EQ(std::count(UserData::UserCarDatas().begin(), UserData::UserCarDatas().end(), Car().UserCarData()), 1);

    // Owned now, so the next visit shows it unlocked.
    Showroom().SelectCar(0);
    Showroom().SelectCar(cheap);
    EXPECT_TRUE(Shown(Menu().optionsPanel));
}

TEST_F(ShowroomTest, BuyingWithOneCoinTooFewFlashesTheBalanceAndChangesNothing) {
    OpenGarage();
    Showroom().SelectCar(IndexOfPrice(5000));
    UserData::SetFunds(4999);
    // Compared with the count before, so the test does not depend on how many cars a new profile
    // owns.
    const size_t owned = UserData::UserCarDatas().size();
    Showroom().UnlockCar();
    EXPECT_EQ(UserData::Funds(), 4999);
    EXPECT_EQ(UserData::UserCarDatas().size(), owned);
    EXPECT_TRUE(Shown(Menu().lockPanel));
    // The flash starts with the refused purchase itself; the colour moves away from white only
    // once frames have run.
    EXPECT_TRUE(Engine::Tweens::IsTweening(Menu().fundsValueText.Get()));
    Frames(2);
    EXPECT_NE(Menu().fundsValueText->color, Engine::Color::white());
}

}  // namespace
}  // namespace Korvane::GarageTest

namespace Korvane::GarageTest {
namespace {

// Feeds keys through the engine's input instead of calling the showroom, so the key bindings are
// tested as well.
class GarageKeyboardTest : public GarageFixture {
protected:
    // Key down and key up each get their own input frame and game frame. Without the release, a
    // second Press of the same key would not be a new one, and the two Lefts below rely on that.
    void Press(Engine::KeyCode key) {
        Engine::Input::PressKey(key);
        Engine::Input::BeginFrame();
        Frames(1);
        Engine::Input::ReleaseKey(key);
        Engine::Input::BeginFrame();
        Frames(1);
    }
};

TEST_F(GarageKeyboardTest, ArrowsStepThroughTheCarsAndEscapeLeavesTheOpenPanel) {
    OpenGarage();
    Showroom().SelectCar(0);
    Press(Engine::KeyCode::Right);
    EXPECT_EQ(Showroom().CurrentCarIndex(), 1);
    Press(Engine::KeyCode::Left);
    // The first Left returns from car 1 to car 0; the second finds the end and stays.
    Press(Engine::KeyCode::Left);
    EXPECT_EQ(Showroom().CurrentCarIndex(), 0);

    // Escape closes whatever is open: here the upgrade screen, further down the settings.
    Showroom().Upgrade();
    Press(Engine::KeyCode::Escape);
    EXPECT_TRUE(Shown(Menu().showroomPanel));
    EXPECT_FALSE(UpgradeController::Instance()->gameObject()->activeSelf());
    Menu().ShowSettings(true);
    Press(Engine::KeyCode::Right);
    EXPECT_EQ(Showroom().CurrentCarIndex(), 0) << "the settings keep the keys";
    Press(Engine::KeyCode::Escape);
    EXPECT_FALSE(Shown(Menu().settingsPanel));
    // Input state is static, so it is cleared before another test can see it.
    Engine::Input::Reset();
}


TEST_F(GarageKeyboardTest, APadStepsThroughTheCarsChangesTheCustomisationTabGoesBackAndRaces) {
    using Engine::PadButton;
    // The pad in slot 0 is announced before any of its buttons are set.
    Engine::GameControllers::Connected(0);
    // The same down and up sequence as Press, for a pad button.
    auto press = [&](PadButton button) {
        Engine::GameControllers::SetButton(0, button, true);
        Engine::Input::BeginFrame();
        Frames(1);
        Engine::GameControllers::SetButton(0, button, false);
        Engine::Input::BeginFrame();
        Frames(1);
    };
    OpenGarage();
    Showroom().SelectCar(0);
    press(PadButton::DPadRight);
    EXPECT_EQ(Showroom().CurrentCarIndex(), 1);
    press(PadButton::DPadLeft);
    press(PadButton::DPadLeft);
    EXPECT_EQ(Showroom().CurrentCarIndex(), 0);

    Showroom().SelectCar(0);
    Menu().GoToCustomization(&Car());
    Frames(2);
    CustomizationController& tuning = *CustomizationController::Instance();
    ASSERT_TRUE(tuning.gameObject()->activeInHierarchy());
    tuning.SetCustomizationState(CustomizationState::Paint);
    // From Paint, the right shoulder goes to UniquePaint and Wheels and then stays; the left one
    // goes back the same way and stays on Paint. The tabs do not wrap, which the repeated last
    // step in each direction shows.
    const struct {
        PadButton button;
        CustomizationState shown;
    } steps[] = {{PadButton::RightShoulder, CustomizationState::UniquePaint},
                 {PadButton::RightShoulder, CustomizationState::Wheels},
                 {PadButton::RightShoulder, CustomizationState::Wheels},
                 {PadButton::LeftShoulder, CustomizationState::UniquePaint},
                 {PadButton::LeftShoulder, CustomizationState::Paint},
                 {PadButton::LeftShoulder, CustomizationState::Paint}};
    for (const auto& step : steps) {
        press(step.button);
        EXPECT_EQ(tuning.State(), step.shown);
        // Holds in both directions: the wheels tab must appear on Wheels and be hidden on the
        // other two.
        EXPECT_EQ(Shown(tuning.wheelsTab), step.shown == CustomizationState::Wheels);
    }
    // B leaves customisation for the showroom, which has to be in front before A can mean Race.
    press(PadButton::B);
    EXPECT_FALSE(tuning.gameObject()->activeInHierarchy());
    EXPECT_TRUE(Shown(Menu().showroomPanel));

    press(PadButton::A);
    Engine::GameObject* playMenu = Engine::GameObject::Find("GarageUI/PlayMenu");
    ASSERT_NE(playMenu, nullptr) << "A is Race on an owned car";
    EXPECT_TRUE(playMenu->activeInHierarchy());
    Engine::Input::Reset();
}

}  // namespace
}  // namespace Korvane::GarageTest

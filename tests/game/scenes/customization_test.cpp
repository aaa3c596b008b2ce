/*
 * Drives the customisation screen the way a player does: click an item, perhaps confirm the
 * purchase, then leave. Two states are compared throughout: what the car shows, read from
 * Appearance(), and what is stored, read from Color() and the car's profile record. A locked item
 * changes only the first, and leaving the screen puts the stored look back or keeps what was
 * bought. Funds are set just before each purchase so that the outcome depends on the price alone.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/hsv_color_picker.h"
#include "game/content/tuning_content.h"
#include "tests/game/scenes/garage_test_support.h"

namespace Korvane::GarageTest {
namespace {

// Opens the screen through the showroom, so each test starts with a car on display. The helpers
// read that same car, and therefore need it to stay selected.
class CustomizationTest : public GarageFixture {
protected:
    // The free car on the customisation screen.
    CustomizationController& OpenCustomization(int64_t price = 0) {
        // The car has to be selected before Customize, which works on the one on display. The
        // frame afterwards lets the screen come up before its instance is fetched.
        OpenGarage();
        Showroom().SelectCar(IndexOfPrice(price));
        Showroom().Customize();
        Frames(1);
        return *CustomizationController::Instance();
    }
    static std::shared_ptr<ITuning> Item(TuningId id) { return FindTuning(id); }
    // Reads the list in the car's own profile record, so a purchase counts for this car only.
    static bool Bought(TuningId id) {
        const auto& ids = Car().UserCarData()->BuyedTuningIds;
        return std::find(ids.begin(), ids.end(), static_cast<uint16_t>(id)) != ids.end();
    }
    void Confirm(CustomizationController& screen) {
        screen.confirmButton->Click();
        Frames(1);
    }
};

// Without a confirmed purchase the red paint may reach the car's appearance but not its stored
// colour.
TEST_F(CustomizationTest, ALockedPaintIsOfferedAndPreviewedThenLeavingRestoresTheStoredColour) {
    CustomizationController& screen = OpenCustomization();
    const Engine::Color stored = Car().Color();
    auto red = std::dynamic_pointer_cast<IPaintTuning>(Item(TuningId::RedPaint));
    ASSERT_TRUE(red);
    screen.ClickItem(red);
    Frames(1);
    EXPECT_TRUE(Shown(screen.confirmPanel));
    EXPECT_EQ(TextOf(screen.confirmDescriptionLabel), "Buy for " + std::to_string(red->Price()));
    EXPECT_EQ(Car().Appearance().color, red->Color());
    EXPECT_EQ(Car().Color(), stored);

    // Leaving with the item still locked must drop the preview, both the colour and the paint id.
    Menu().ExitCustomization();
    EXPECT_EQ(Car().Appearance().color, stored);
    EXPECT_FALSE(Bought(TuningId::RedPaint));
    EXPECT_NE(Car().Appearance().paintTuning, static_cast<uint16_t>(TuningId::RedPaint));
}

TEST_F(CustomizationTest, ABoughtPaintBecomesTheChoiceAndIsSavedOnLeaving) {
    CustomizationController& screen = OpenCustomization();
    auto red = std::dynamic_pointer_cast<IPaintTuning>(Item(TuningId::RedPaint));
    // Exactly the price, so a successful purchase leaves 0 and a comparison that demanded more
    // than the price would fail.
    UserData::SetFunds(red->Price());
    screen.ClickItem(red);
    Confirm(screen);
    EXPECT_EQ(UserData::Funds(), 0);
    EXPECT_FALSE(Shown(screen.confirmPanel));
    EXPECT_TRUE(red->IsOpen());
    EXPECT_TRUE(red->IsChoosed());
    EXPECT_EQ(Car().Color(), red->Color());

    // The record is looked up by car id in the profile after leaving, to show that the choice went
    // beyond the live car.
    Menu().ExitCustomization();
    const auto record = UserData::FindCarData(Car().Stats()->id);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(Bought(TuningId::RedPaint));
    EXPECT_EQ(record->CurrentPaintTuning, static_cast<uint16_t>(TuningId::RedPaint));
    // The file is searched for the name of the list only; the bought id itself is checked in
    // memory above.
    std::ifstream file(UserData::SaveFilePath());
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_NE(saved.str().find("BuyedTuningIds"), std::string::npos);
}

TEST_F(CustomizationTest, TooFewCoinsKeepsTheItemLocked) {
    CustomizationController& screen = OpenCustomization();
    auto red = Item(TuningId::RedPaint);
    // One coin short is the nearest failing case. The funds must stay untouched and the confirm
    // panel open, so the player still sees the offer.
    UserData::SetFunds(red->Price() - 1);
    screen.ClickItem(red);
    Confirm(screen);
    EXPECT_EQ(UserData::Funds(), red->Price() - 1);
    EXPECT_FALSE(red->IsOpen());
    EXPECT_TRUE(Shown(screen.confirmPanel));
}

// The palette differs from fixed paints in that its colour comes from the picker, so each change
// of the picker has to be previewed while locked and stored once bought.
TEST_F(CustomizationTest, ThePalettePaintShowsThePickerAndStoresItsColourOnceBought) {
    CustomizationController& screen = OpenCustomization();
    auto palette = Item(TuningId::PalettePaint);
    screen.ClickItem(palette);
    ASSERT_TRUE(Shown(Engine::Ref<Engine::GameObject>(screen.colorPicker->gameObject())));
    const Engine::Color stored = Car().Color();
    screen.colorPicker->PickHue(0.33f);
    EXPECT_EQ(Car().Color(), stored) << "a locked palette only previews";

    // From here the palette is owned, and the same kind of picker change now reaches the stored
    // colour.
    UserData::SetFunds(palette->Price());
    Confirm(screen);
    screen.colorPicker->SetColor({0.2f, 0.6f, 0.9f, 1});
    // The expected colour is read back from the picker instead of repeating the literal, since the
    // picker works in hue, saturation and value and may round on the way.
    const Engine::Color picked = screen.colorPicker->CurrentColor();
    EXPECT_NEAR(Car().Color().b, picked.b, 1e-4f);
    Menu().ExitCustomization();
    const auto& c = Car().UserCarData()->Color;
    // The record keeps the colour as a vector, with red, green and blue in x, y and z.
    EXPECT_NEAR(c.x, picked.r, 1e-4f);
    EXPECT_NEAR(c.y, picked.g, 1e-4f);
    EXPECT_NEAR(c.z, picked.b, 1e-4f);

    // Another paint's click takes the picker away and its listener with it.
    screen.ClickItem(Item(TuningId::RedPaint));
    EXPECT_FALSE(Shown(Engine::Ref<Engine::GameObject>(screen.colorPicker->gameObject())));
    // A listener left behind would let later picker changes reach the car while another paint is
    // selected.
    EXPECT_EQ(screen.colorPicker->onValueChanged.Count(), 0u);
}

TEST_F(CustomizationTest, WheelSetsAndUniquePaintsChangeTheCarAtOnce) {
    CustomizationController& screen = OpenCustomization();
    // Enough for both purchases, so a failure here points at the item and not at the funds.
    UserData::SetFunds(100000);
    ASSERT_FALSE(Car().Wheels().empty());
    // Kept as an address to compare with; it is not read through after the swap.
    const Engine::Transform* wheelBefore = Car().Wheels()[0];
    screen.ClickItem(Item(TuningId::Wheel1));
    Confirm(screen);
    ASSERT_TRUE(Car().CurrentWheelTuning());
    EXPECT_EQ(Car().CurrentWheelTuning()->Id(), TuningId::Wheel1);
    EXPECT_NE(Car().Wheels()[0], wheelBefore) << "the wheel models are swapped";

    auto unique = std::dynamic_pointer_cast<IUniquePaintTuning>(Item(TuningId::CompactUniquePaint));
    ASSERT_TRUE(unique);
    screen.ClickItem(unique);
    Confirm(screen);
    // A unique paint replaces the base material, so it is recognised by the material's name
    // instead of by a colour.
    EXPECT_EQ(Car().Appearance().baseMaterial, unique->Material()->name);
    Menu().ExitCustomization();
    EXPECT_EQ(Car().UserCarData()->CurrentWheels, static_cast<uint16_t>(TuningId::Wheel1));
    EXPECT_EQ(Car().UserCarData()->CurrentPaintTuning, static_cast<uint16_t>(TuningId::CompactUniquePaint));
    // Checked again after leaving, since the exit restores the stored look and must arrive at the
    // bought material.
    EXPECT_EQ(Car().Appearance().baseMaterial, unique->Material()->name);
}

TEST_F(CustomizationTest, ACarWithoutUniquePaintsShowsThePlaceholder) {
    // The car at 5000 stands for one with no unique paints; its tab shows the placeholder, which
    // must go again when another tab opens.
    CustomizationController& screen = OpenCustomization(5000);
    screen.SetCustomizationState(CustomizationState::UniquePaint);
    EXPECT_TRUE(Shown(screen.futureUpgradesPanel));
    screen.SetCustomizationState(CustomizationState::Wheels);
    EXPECT_FALSE(Shown(screen.futureUpgradesPanel));
    EXPECT_TRUE(Shown(screen.wheelsTab));
}

TEST_F(CustomizationTest, TheSpecialMaterialPlaysItsSoundUntilAnotherIsPicked) {
    CustomizationController& screen = OpenCustomization();
    // A fresh material with nothing but the name set, which shows that the sound is chosen by name
    // and not by the material object.
    auto special = std::make_shared<Engine::Material>();
    special->name = CustomizationController::kSpecialMaterialName;
    screen.SetMaterial(special);
    EXPECT_EQ(LastClips(1), std::vector<std::string>{"DAX KORBEL"});
    // The voice is remembered here, because a later sound could move LastVoice() and the check
    // must look at the one that was playing.
    const int channel = SoundEffects::Instance()->LastVoice();
    screen.SetMaterial(Car().paintMaterial);
    EXPECT_FALSE(SoundEffects::Instance()->VoiceAt(channel).playing);
    Menu().ExitCustomization();
    EXPECT_EQ(Car().UserCarData()->baseMaterial, Car().paintMaterial->name);
}

}  // namespace
}  // namespace Korvane::GarageTest

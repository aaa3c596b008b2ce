/*
 * Checks the settings buttons that step through a list of texts and write the matching value to
 * the profile. A button is tied to its setting by name: it reads the stored value to pick its
 * first text, and each click moves on one text, wraps at the end and stores the result. The tests
 * therefore set the profile first, build the button second and click last. Quality and frame rate
 * are also followed into the engine, where they must take effect at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/auto_quality.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/profile/user_data.h"
#include "game/ui/ui_expanding_button.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

// Each test makes its own buttons in code, so the lists can be shorter or longer than those a
// settings screen would use.
class SettingsButtonTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UserData::Initialize();
    }
    // Builds a button with its text on the same object. `label` points to the text of the newest
    // button, so a second call moves it away from the first.
    UIExpandingButton* Button(const std::string& property, std::vector<std::string> values) {
        Engine::GameObject* go = Engine::GameObject::Create(property);
        label = go->AddComponent<Engine::Text>();
        auto* button = go->AddComponent<UIExpandingButton>();
        button->valueText = label;
        button->Values = std::move(values);
        button->changeProperty = property;
        // Text, values and property are all in place before this frame, in which the button shows
        // the stored value.
        Frames(1);
        return button;
    }
    Engine::Text* label = nullptr;
};

TEST_F(SettingsButtonTest, EveryOnOffButtonCyclesAndTheProfileStoresIt) {
    struct Case {
        const char* property;
        // Plain function pointers to the profile's static getter and setter let one loop cover all
        // four settings.
        bool (*read)();
        void (*write)(bool);
    };
    const Case cases[] = {
        {"MusicOn", UserData::MusicOn, UserData::SetMusicOn},
        {"SoundsOn", UserData::SoundsOn, UserData::SetSoundsOn},
        {"PostProcessing", UserData::PostProcessingOn, UserData::SetPostProcessingOn},
        {"AutoChangeGears", UserData::AutoChangeGears, UserData::SetAutoChangeGears},
    };
    for (const Case& c : cases) {
        // Starting from on, the first click must store off and the second on again, so both
        // directions are covered.
        c.write(true);
        UIExpandingButton* button = Button(c.property, {"OFF", "ON"});
        EXPECT_EQ(label->text, "ON") << c.property;
        button->OnClickHandler();
        EXPECT_FALSE(c.read()) << c.property;
        EXPECT_EQ(label->text, "OFF");
        button->OnClickHandler();
        EXPECT_TRUE(c.read()) << c.property;
    }
    UserData::SetMusicOn(true);
    Button("MusicOn", {"OFF", "ON"})->OnClickHandler();
    // The setting is stored as the word False, not as 0, and readers of the store depend on that
    // text.
    EXPECT_EQ(Engine::Settings().GetString(SettingsKeys::kMusicOn, ""), "False");
}

TEST_F(SettingsButtonTest, QualityWrapsToLevelZeroAndAShortListWrapsItsTextFirst) {
    // Level 3 is the last of four texts, so the click goes from 3 to 0.
    UserData::SetGfxQuality(3);
    UIExpandingButton* four = Button("GfxQuality", {"LOW", "MEDIUM", "HIGH", "ULTRA"});
    EXPECT_EQ(label->text, "ULTRA");
    four->OnClickHandler();
    EXPECT_EQ(UserData::GfxQuality(), 0);
    EXPECT_EQ(Engine::Application::qualityLevel(), 0);

    UserData::SetGfxQuality(3);
    // With three texts, level 3 lies one past the end: 3 modulo 3 gives 0, so the label reads LOW
    // while the stored level stays 3. Showing a button must not change the setting; only the click
    // does, and it stores 1.
    UIExpandingButton* three = Button("GfxQuality", {"LOW", "MEDIUM", "HIGH"});
    EXPECT_EQ(label->text, "LOW");
    EXPECT_EQ(UserData::GfxQuality(), 3);
    three->OnClickHandler();
    EXPECT_EQ(UserData::GfxQuality(), 1);
}

// AUTO is the seventh text, after levels 0 to 5, but it is stored as kAutoQuality and starts the
// automatic session. The next click wraps to level 0 and has to end that session, or it could go
// on changing the chosen level.
TEST_F(SettingsButtonTest, AutoFollowsUltraAndLeadsBackToVeryLow) {
    const std::vector<std::string> levels{"VERY LOW", "LOW", "MEDIUM", "HIGH", "VERY HIGH", "ULTRA", "AUTO"};
    UserData::SetGfxQuality(5);
    UIExpandingButton* button = Button("GfxQuality", levels);
    EXPECT_EQ(label->text, "ULTRA");
    button->OnClickHandler();
    EXPECT_EQ(label->text, "AUTO");
    EXPECT_EQ(UserData::GfxQuality(), UserData::kAutoQuality);
    EXPECT_EQ(Engine::Settings().GetInt(SettingsKeys::kGfxQuality), UserData::kAutoQuality);
    EXPECT_TRUE(Engine::AutoQualitySession::Enabled());
    button->OnClickHandler();
    EXPECT_EQ(label->text, "VERY LOW");
    EXPECT_EQ(UserData::GfxQuality(), 0);
    EXPECT_FALSE(Engine::AutoQualitySession::Enabled()) << "a chosen level turns the automatic one off";
    EXPECT_EQ(Engine::Application::qualityLevel(), 0);

    // The way back: a stored kAutoQuality must be turned into the AUTO text when a button is
    // built.
    UserData::SetGfxQuality(UserData::kAutoQuality);
    Button("GfxQuality", levels);
    EXPECT_EQ(label->text, "AUTO");
}

TEST_F(SettingsButtonTest, SteeringCyclesBetweenButtonsAndTilt) {
    UserData::SetSteering(SteeringType::Buttons);
    UIExpandingButton* button = Button("Steering", {"BUTTONS", "TILT"});
    button->OnClickHandler();
    EXPECT_EQ(UserData::Steering(), SteeringType::Tilt);
    EXPECT_EQ(label->text, "TILT");
    button->OnClickHandler();
    EXPECT_EQ(UserData::Steering(), SteeringType::Buttons);
}

TEST_F(SettingsButtonTest, FrameRateCyclesThirtySixtyAndTheDisplayAndAppliesEachAtOnce) {
    UserData::SetFrameRate(60);
    UIExpandingButton* button = Button("FrameRate", {"30 FPS", "60 FPS", "DISPLAY"});
    EXPECT_EQ(label->text, "60 FPS");
    struct Step {
        const char* text;
        int stored, target, vSync;
    };
    // The button starts on 60, so the clicks give DISPLAY, then wrap to 30, then 60. DISPLAY
    // leaves the target at -1 and turns vSync on; a fixed rate sets the target and turns vSync
    // off, so each step must undo the one before.
    for (const Step s : {Step{"DISPLAY", kFrameRateDisplay, -1, 1}, Step{"30 FPS", 30, 30, 0}, Step{"60 FPS", 60, 60, 0}}) {
        button->OnClickHandler();
        EXPECT_EQ(label->text, s.text);
        EXPECT_EQ(UserData::FrameRate(), s.stored) << s.text;
        EXPECT_EQ(Engine::Settings().GetInt(SettingsKeys::kFrameRate), s.stored) << s.text;
        EXPECT_EQ(Engine::Application::targetFrameRate(), s.target) << s.text;
        EXPECT_EQ(Engine::Application::vSyncCount(), s.vSync) << s.text;
    }
    UserData::SetFrameRate(kFrameRateDisplay);
    Button("FrameRate", {"30 FPS", "60 FPS", "DISPLAY"});
    EXPECT_EQ(label->text, "DISPLAY");
    UserData::SetFrameRate(30);
}

TEST_F(SettingsButtonTest, AButtonWithoutAPropertyOnlyCyclesItsTexts) {
    // A known value to compare with: the click changes the text from A to B and must leave this
    // setting alone.
    UserData::SetMusicOn(true);
    UIExpandingButton* button = Button("", {"A", "B"});
    button->OnClickHandler();
    EXPECT_EQ(label->text, "B");
    EXPECT_TRUE(UserData::MusicOn());
}

}  // namespace
}  // namespace Korvane

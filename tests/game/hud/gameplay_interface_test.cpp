/*
 * Checks what the race display shows: the dial with its needle and shift arcs, the gear, speed,
 * score and clock, the combo panels, the beeps and the pause button. Rules for text and colour are
 * static functions, called directly with values at their limits. The other tests start a race,
 * change the car, raise an event or let time pass, and then read the interface. Where they can,
 * they compare both its own value and the widget that displays it, since one can be right while
 * the other is stale.
 */
#include "game/hud/gameplay_interface.h"
#include "game/shared/race_state.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_effects.h"
#include "game/content/sound_content.h"
#include "game/hud/gage_value.h"
#include "game/hud/rotating_gage_value.h"
#include "game/scoring/driving_tricks_controller.h"
#include "game/ui/dial_sprites.h"
#include "game/ui/ui_theme.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

class GameplayInterfaceTest : public RaceTest::RaceFixture {};

// The needle turns green exactly where the start judgement calls the start perfect, ends included.
TEST_F(GameplayInterfaceTest, CountdownNeedleIsGreenOnlyWhereTheStartWouldBePerfect) {
    CarController* car = StartRace(GameMode::NormalDrive);
    // Two frames leave the race in its countdown, where the dial shows engine torque; RunToPlaying
    // would go past it.
    Frames(2);
    GameplayInterface* hud = GameplayInterface::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->SpeedometerType(), SpeedometerType::EngineTorque);
    // Keeps its value from case to case, so the last one passes only if the event is raised again
    // with false when the needle leaves the zone.
    bool raised = false;
    hud->OnArrowInGreenZone.Subscribe([&](bool inZone) { raised = inZone; });

    struct Case {
        float revs;
        bool green;
    };
    // Both limits lie outside the zone: 0.4 and 0.52 keep the plain colour, while 0.41 and 0.519
    // are green.
    const Case cases[] = {{0.3f, false}, {0.4f, false}, {0.41f, true}, {0.45f, true}, {0.519f, true}, {0.52f, false}};
    for (const Case& c : cases) {
        // A frame too short for a physics step: the revs and the needle stay where they are put.
        car->SetCurrentRevs(c.revs);
        hud->rpmValue = c.revs;
        Engine::Runtime::Step(0.001);
        // Guards the setup: had the step moved the needle, the checks below would judge some other
        // value.
        ASSERT_EQ(hud->rpmValue, c.revs);
        EXPECT_EQ(hud->needleInPerfectColor, c.green) << c.revs;
        EXPECT_EQ(raised, c.green) << c.revs;
        EXPECT_EQ(hud->widgets.rpm.Get()->GetComponent<Engine::Image>()->color, c.green ? hud->perfectShiftingPinColor : hud->pinColor)
            << c.revs;
    }
}

TEST(GameplayInterfaceTexts, SpeedReadsThreeDigitsWithTheLeadingZerosFaint) {
    // The speed is cut, not rounded, so 7.6 reads 7. The colour tag is written even when no zeros
    // are needed, and is then empty.
    EXPECT_EQ(GameplayInterface::FormatSpeed(7.6f), "<color=#00000088>00</color>7");
    EXPECT_EQ(GameplayInterface::FormatSpeed(45.0f), "<color=#00000088>0</color>45");
    EXPECT_EQ(GameplayInterface::FormatSpeed(145.0f), "<color=#00000088></color>145");
}

TEST(GameplayInterfaceTexts, TheScoreTurnsGreenOnlyAbove100) {
    struct Case {
        double score;
        float speed, distance;
        const char* text;
    };
    // The colour follows the speed, not the score: 100 is still white and 100.01 is green. The
    // score loses its fraction, and the distance reads 1.0 km at 1500 and 1.5 km at 2250, which is
    // the value divided by 1500.
    const Case cases[] = {
        {1234.9, 100.0f, 0.0f, "<color=white>1234</color> \n 0.0 km "},
        {1234.9, 100.01f, 1500.0f, "<color=green>1234</color> \n 1.0 km "},
        {0.0, 0.0f, 2250.0f, "<color=white>0</color> \n 1.5 km "},
    };
    for (const Case& c : cases) EXPECT_EQ(GameplayInterface::FormatScore(c.score, c.speed, c.distance), c.text) << c.speed;
}

TEST(GameplayInterfaceTexts, TheClockWarnsInTheLastTenSecondsAndAlarmsInTheLastFive) {
    const Engine::Color white = UiTheme::kText, warning = UiTheme::kWarning, danger = UiTheme::kDanger;
    // Each limit already has the more urgent colour: 10.0 warns while 10.01 is still white, and
    // 5.0 alarms while 5.01 only warns.
    const std::pair<float, Engine::Color> cases[] = {{100.0f, white}, {10.01f, white}, {10.0f, warning}, {5.01f, warning}, {5.0f, danger}, {0.0f, danger}};
    for (const auto& [timeLeft, color] : cases) EXPECT_EQ(GameplayInterface::TimerColor(timeLeft), color) << timeLeft;
}

TEST_F(GameplayInterfaceTest, GearReadsNInNeutralAndCountsFromOne) {
    CarController* car = StartRace(GameMode::NormalDrive);
    RunToPlaying();
    GameplayInterface* hud = GameplayInterface::Instance();
    // Gears count from zero with -1 as neutral, so the label shows the gear plus one.
    for (const auto& [gear, text] : {std::pair{-1, "N"}, std::pair{0, "1"}, std::pair{3, "4"}}) {
        car->ShiftGearTo(gear);
        Frames(1);
        EXPECT_EQ(hud->gearText, text) << gear;
        EXPECT_EQ(hud->widgets.gearText.Get()->text, text) << gear;
    }
    // The score line and the distance line go to their own labels.
    EXPECT_EQ(hud->widgets.scoreText.Get()->text.find('\n'), std::string::npos);
    EXPECT_NE(hud->widgets.distanceText.Get()->text.find(" km"), std::string::npos);
}

// The shift band is 2w wide, w narrowing by 0.007 a gear; the last gear has no band to aim for.
TEST_F(GameplayInterfaceTest, TheShiftArcsNarrowWithEachGearAndVanishInTheLast) {
    CarController* car = StartRace(GameMode::NormalDrive);
    RunToPlaying();
    GameplayInterface* hud = GameplayInterface::Instance();
    const int last = car->Stats()->Gearbox() - 1;
    struct Case {
        int gear;
        float green, blue;
    };
    // Green is 0.2 + w and blue 0.2 - w. In gear 0 w is 0.042, giving 0.242 and 0.158; in gear 1
    // it is 0.035, giving 0.235 and 0.165. From there gear g has w = 0.035 - 0.007 * (g - 1),
    // which for last - 1 makes the factor last - 2.
    for (const Case& c : {Case{0, 0.242f, 0.158f}, Case{1, 0.235f, 0.165f}, Case{last - 1, 0.2f + 0.035f - 0.007f * (last - 2), 0.2f - 0.035f + 0.007f * (last - 2)}, Case{last, 0.0f, 0.0f}}) {
        car->ShiftGearTo(c.gear);
        Frames(1);
        EXPECT_NEAR(hud->rpmGreenValue, c.green, 1e-5f) << c.gear;
        EXPECT_NEAR(hud->rpmBlueValue, c.blue, 1e-5f) << c.gear;
        // The value is a share of the dial's sweep but fillAmount is a share of a full circle,
        // hence the scaling by kSweepDegrees / 360.
        EXPECT_NEAR(hud->widgets.rpmGreen.Get()->GetComponent<Engine::Image>()->fillAmount, c.green * DialSprites::kSweepDegrees / 360.0f, 1e-5f) << c.gear;
        // Holds for the last gear too: the arc disappears through a fill of zero, and its object
        // stays active.
        EXPECT_TRUE(hud->widgets.rpmGreen.Get()->gameObject()->activeSelf());
        EXPECT_FALSE(hud->widgets.rpmPerfectStartCone.Get()->gameObject()->activeSelf());
    }
}

TEST_F(GameplayInterfaceTest, AComboPanelShowsFromMultiplierTwoAndSlidesAwayAtOne) {
    StartRace(GameMode::NormalDrive);
    RunToPlaying();
    GameplayInterface* hud = GameplayInterface::Instance();
    DrivingTricksController* tricks = DrivingTricksController::Instance();
    ASSERT_NE(tricks, nullptr);
    struct Panel {
        Engine::Event<int>& event;
        Engine::RectTransform* panel;
        Engine::Text* text;
        // A reference, so each check reads the current state; a plain bool would keep the value
        // from when the table was built.
        const bool& shown;
    };
    const Panel panels[] = {
        {tricks->OnCloseCallComboMultiplierChanged, hud->widgets.closeCallComboPanel.Get(), hud->widgets.closeCallComboText.Get(),
         hud->closeCallComboPanelShown},
        {tricks->OnClosePassComboMultiplierChanged, hud->widgets.closePassComboPanel.Get(), hud->widgets.closePassComboText.Get(),
         hud->closePassComboPanelShown},
    };
    for (const Panel& p : panels) {
        ASSERT_FALSE(p.panel->gameObject()->activeSelf());
        // Raises the event by hand, so no close call or close pass has to be driven.
        p.event.Raise(2);
        // Leaves time for the slide to end. The position is compared exactly, so the movement has
        // to finish on comboShownX itself and not merely near it.
        Seconds(0.5);
        EXPECT_TRUE(p.shown);
        EXPECT_TRUE(p.panel->gameObject()->activeSelf());
        EXPECT_EQ(p.panel->anchoredPosition.x, hud->widgets.comboShownX);
        EXPECT_EQ(p.text->text, "x2");
        // While the panel is up, a new multiplier changes the text at once, with no frame in
        // between.
        p.event.Raise(3);
        EXPECT_EQ(p.text->text, "x3");
        p.event.Raise(1);
        Seconds(0.5);
        EXPECT_FALSE(p.shown);
        EXPECT_FALSE(p.panel->gameObject()->activeSelf());
    }
}

TEST_F(GameplayInterfaceTest, TheClockBeepsFiveTimesASecondApartOncePerRace) {
    StartRace(GameMode::TimeAttack);
    auto* sounds = Engine::GameObject::Create("Sound Effects")->AddComponent<SoundEffects>();
    sounds->audioClips = EffectClips();
    RunToPlaying();
    ASSERT_TRUE(GameplayInterface::Instance()->timerPanelShown);
    std::vector<double> beeps;
    int seen = sounds->LastVoice();
    auto watch = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            Frames(1);
            // A new sound is noticed by LastVoice differing from the frame before, and only the
            // clip "beep_tick" is counted, so other effects do not disturb the result.
            if (sounds->LastVoice() != seen && sounds->VoiceAt(sounds->LastVoice()).clip == "beep_tick") beeps.push_back(Engine::Time::timeAsDouble());
            seen = sounds->LastVoice();
        }
    };
    watch(93.0);
    EXPECT_TRUE(beeps.empty()) << "at 7 s left";
    // After 93 s with 7 left, these 12 s run through the last five seconds and on to 105 s, past
    // the end of the clock, so a beep too many would be counted too.
    watch(12.0);
    ASSERT_EQ(beeps.size(), 5u);
    // The tolerance is a little over one frame of 0.02 s, so a beep may fall one frame early or
    // late.
    for (size_t i = 1; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i] - beeps[i - 1], 1.0, 0.03);
}

TEST_F(GameplayInterfaceTest, ThePauseButtonAsksForThePauseUntilTheRaceIsOver) {
    StartRace(GameMode::NormalDrive);
    RunToPlaying();
    Engine::GameObject* button = Engine::GameObject::Find("UI/Hud/PauseButton");
    ASSERT_NE(button, nullptr);
    int asked = 0;
    auto subscription = RaceState::OnPauseRequested.Listen([&] { ++asked; });
    // Raises the click event itself, so what is tested is the path from the button to RaceState,
    // not the touch handling.
    button->GetComponent<Engine::Button>()->onClick.Raise();
    EXPECT_EQ(asked, 1);
    RaceState::RequestGameOver();
    // The request is given two frames to take effect, and the assert makes sure the race really is
    // over before the button is judged.
    Frames(2);
    ASSERT_EQ(Race()->CurrentGameState(), GameState::GameOver);
    EXPECT_FALSE(button->activeInHierarchy()) << "nothing pauses under the results";
}

}  // namespace
}  // namespace Korvane

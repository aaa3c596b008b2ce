// A copy of a live race component keeps what the designer set and starts its own run from scratch.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/cameras/gameplay_camera_controller.h"
#include "game/cameras/screen_camera_effects.h"
#include "game/cameras/screen_fov.h"
#include "game/cameras/screen_shake.h"
#include "game/hud/gameplay_interface.h"
#include "game/scenes/scene_registry.h"
#include "game/scoring/score_controller.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

// One row of the table: `build` prepares the original and `check` looks at the copy alone. A new
// component gets its test by adding a row.
struct CopyCase {
    const char* name;
    // Adds the component, sets its designer data and gives it some run-time state.
    std::function<void(Engine::GameObject*)> build;
    // A kept value proves something only if `build` chose one that differs from the component's
    // default; a copy that lost it would otherwise pass. The same goes for run-time state, which
    // has to be moved away from its starting value first.
    std::function<void(Engine::GameObject* copy)> check;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure; without it
    // the raw bytes of the struct would be shown.
    friend void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }
};

// RaceFixture already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ComponentCopiesTest : public RaceTest::RaceFixture, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(ComponentCopiesTest, ACopyKeepsTheDesignerDataAndStartsItsOwnRun) {
    StaticData::SetCurrentGameMode(GameMode::NormalDrive);
    Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Dummy));
    Engine::GameObject* original = Engine::GameObject::Create("Original");
    GetParam().build(original);
    // No frame is run between building and copying, so the copy is taken from exactly the state
    // that `build` left. The original is still alive at this point, so the two must not share a
    // run.
    GetParam().check(Engine::Instantiate(original));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComponentCopiesTest,
    ::testing::Values(
        CopyCase{"ScoreController",
                 [](Engine::GameObject* go) {
                     auto* score = go->AddComponent<ScoreController>();
                     // Score and progress are both moved off zero, so a plain memberwise copy
                     // would be caught by the checks below.
                     score->AddScore(500.0f);
                     score->SetIncentiveProgress(0.5f);
                 },
                 [](Engine::GameObject* copy) {
                     auto* score = copy->GetComponent<ScoreController>();
                     EXPECT_EQ(score->Score(), 0.0);
                     EXPECT_EQ(score->IncentiveProgress(), 0.0f);
                     // `build` does not write this field itself. It is checked as well so that a
                     // copy cannot show a fill that its own progress of zero contradicts.
                     EXPECT_EQ(score->incentiveFillAmount, 0.0f);
                 }},
        CopyCase{"GameplayInterface",
                 [](Engine::GameObject* go) {
                     auto* hud = go->AddComponent<GameplayInterface>();
                     // Being a public field does not settle what is copied: this offset is layout
                     // and stays, while speedText and rpmValue, just as public, are readings of
                     // the running race and start empty.
                     hud->worldSpaceCanvasOffset = {0.0f, 3.5f, 1.0f};
                     hud->speedText = "187";
                     hud->rpmValue = 0.8f;
                 },
                 [](Engine::GameObject* copy) {
                     auto* hud = copy->GetComponent<GameplayInterface>();
                     // The outer parentheses keep the macro from splitting the braced vector at
                     // its commas.
                     EXPECT_EQ(hud->worldSpaceCanvasOffset, (Engine::Vector3{0.0f, 3.5f, 1.0f}));
                     EXPECT_EQ(hud->speedText, "");
                     EXPECT_EQ(hud->rpmValue, 0.0f);
                 }},
        CopyCase{"GameplayCameraController",
                 [](Engine::GameObject* go) {
                     auto* camera = go->AddComponent<GameplayCameraController>();
                     camera->baseDistance = 8.5f;
                     // The view is switched during play, so the copy falls back to the outside
                     // view although it keeps the distance set above.
                     camera->SetFirstPerson(true);
                 },
                 [](Engine::GameObject* copy) {
                     auto* camera = copy->GetComponent<GameplayCameraController>();
                     EXPECT_EQ(camera->baseDistance, 8.5f);
                     EXPECT_FALSE(camera->FirstPerson());
                 }},
        CopyCase{"ScreenCameraEffects",
                 [](Engine::GameObject* go) {
                     auto* effects = go->AddComponent<ScreenCameraEffects>();
                     effects->maxWarp = 12.0f;
                     // Both amounts are set, since each is stored state that could slip through
                     // the copy separately.
                     effects->SetShakeAmount(0.7f);
                     effects->SetPushBackEffectAmount(0.4f);
                 },
                 [](Engine::GameObject* copy) {
                     auto* effects = copy->GetComponent<ScreenCameraEffects>();
                     // Exact comparison of floats is fine in these rows: the value is either
                     // carried over untouched or reset to zero, never calculated.
                     EXPECT_EQ(effects->maxWarp, 12.0f);
                     EXPECT_EQ(effects->ShakeAmount(), 0.0f);
                     EXPECT_EQ(effects->PushBackEffectAmount(), 0.0f);
                 }},
        CopyCase{"ScreenShakeAndFOV",
                 [](Engine::GameObject* go) {
                     // Two components share this object, so the row also shows that one copy
                     // carries both, each with its own limit kept and its own amount back at zero.
                     auto* shake = go->AddComponent<ScreenShake>();
                     shake->maxShake = 0.2f;
                     shake->SetShakeAmount(0.9f);
                     auto* fov = go->AddComponent<ScreenFOV>();
                     fov->maxWarp = 30.0f;
                     fov->SetWarpAmount(0.6f);
                 },
                 [](Engine::GameObject* copy) {
                     EXPECT_EQ(copy->GetComponent<ScreenShake>()->maxShake, 0.2f);
                     EXPECT_EQ(copy->GetComponent<ScreenShake>()->ShakeAmount(), 0.0f);
                     EXPECT_EQ(copy->GetComponent<ScreenFOV>()->maxWarp, 30.0f);
                     EXPECT_EQ(copy->GetComponent<ScreenFOV>()->WarpAmount(), 0.0f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Korvane

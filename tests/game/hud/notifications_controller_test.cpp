#include "game/hud/notifications_controller.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/atomic_file.h"
#include "game/profile/user_data.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

class SaveFailedToastTest : public ProfileTest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Engine::Runtime::ResetForTests();
        Engine::SceneManager::ClearRegistry();
        Engine::SceneManager::RegisterScene(0, "Test", {});
        Engine::SceneManager::RegisterScene(1, "Next", {});
        Engine::SceneManager::LoadScene(0);
        Engine::GameObject* holder = Engine::GameObject::Create("Notifications");
        Engine::GameObject::DontDestroyOnLoad(holder);
        toasts = holder->AddComponent<NotificationsController>();
        Engine::Runtime::Step(1.0 / 30);
    }
    void TearDown() override {
        Engine::Runtime::ResetForTests();
        Engine::SceneManager::ClearRegistry();
        ProfileFixture::TearDown();
    }

    NotificationsController* toasts = nullptr;
};

// A save that fails only in the log leaves the player believing the race's coins are kept.
TEST_F(SaveFailedToastTest, AFailedSaveShowsOneToastWithTheReasonUntilProgressIsSaved) {
    UserData::Initialize();
    Engine::SetAtomicWriteFailpoint([](std::string_view stage) { return stage == "flush"; });
    UserData::AddFunds(10);
    UserData::AddFunds(10);
    ASSERT_EQ(toasts->Notifications().size(), 1u);
    EXPECT_EQ(toasts->Notifications()[0].message, "Progress could not be saved: " + UserData::LastSaveError());
    EXPECT_NE(UserData::LastSaveError().find("flushing"), std::string::npos) << UserData::LastSaveError();

    // The next screen still says so while the progress is unsaved.
    Engine::SceneManager::LoadScene(1);
    Engine::Runtime::Step(1.0 / 30);
    ASSERT_EQ(toasts->Notifications().size(), 1u);

    Engine::SetAtomicWriteFailpoint({});
    UserData::AddFunds(10);
    Engine::SceneManager::LoadScene(0);
    // It slides out first.
    for (int i = 0; i < 18; ++i) Engine::Runtime::Step(1.0 / 30);
    EXPECT_TRUE(toasts->Notifications().empty());
}

}  // namespace
}  // namespace Korvane

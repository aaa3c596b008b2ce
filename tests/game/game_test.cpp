#include "tests/game/game_test.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/motion_sensors.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/profile/user_data.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"

namespace Korvane::Testing {

void ResetAllForTests(const std::string& dataFolder) {
    FreshRuntime();
    Engine::SceneManager::ClearRegistry();
    Engine::Resources::Clear();
    Engine::RenderSettings::ResetForTests();
    Engine::SetPersistentDataPath(dataFolder);
    // A clean store on the test's own file, so nothing is saved into another test's folder.
    Engine::ResetSettingsForTests(dataFolder + "/settings.json");
    UserData::ResetForTests();
    StaticData::ResetForTests();
    Engine::Input::Reset();
    Engine::Gyroscope::Reset();
    // The headless game unless a test asks for a window.
    Engine::Application::SetHeadless(true);
}

void FreshRuntime() {
    Engine::Runtime::ResetForTests();
    RaceState::ResetForTests();
}

}  // namespace Korvane::Testing

// The one reset path of the game tests: every process-wide thing the engine and the game keep goes back
// to a cold start, with a profile folder of the test's own. Built on the engine's scene fixture, so a test
// starts in one empty loaded scene.
#pragma once

#include <string>

#include "engine/core/time.h"
#include "engine/storage/data_folder.h"
#include "tests/engine/core/core_test_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Korvane::Testing {

// The runtime, the scene and resource registries, render settings, the settings store and the data
// folder (both in `dataFolder`), the profile, the selections and tuning, the race state.
void ResetAllForTests(const std::string& dataFolder);

// A fresh runtime (no objects, no race) inside one test, for a table of cases that each load a scene.
void FreshRuntime();

// Switches the process to the windowed game for one test: what only a watched game does (wheels that
// turn, a camera kept out of bodies) is skipped headless.
inline void ActAsWindowed() { Engine::Application::SetHeadless(false); }

class GameTest : public EngineTest::SceneFixture {
protected:
    void SetUp() override {
        ResetAllForTests(folder.path);
        SceneFixture::SetUp();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        ResetAllForTests(folder.path);
        Engine::ResetPersistentDataPathForTests();
    }

    Engine::StorageTest::TempFolder folder;
};

}  // namespace Korvane::Testing

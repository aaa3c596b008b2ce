// A headless fixture for engine tests: a fresh runtime, one empty scene, frames on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace EngineTest {

class SceneFixture : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Runtime::ResetForTests();
        Engine::SceneManager::ClearRegistry();
        Engine::SceneManager::RegisterScene(0, "Test", {});
        Engine::SceneManager::LoadScene(0);
    }
    void TearDown() override {
        Engine::Runtime::ResetForTests();
        Engine::SceneManager::ClearRegistry();
    }
    // 30 fps frames unless told otherwise.
    void Frames(int n, double dt = 1.0 / 30.0) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Step(dt);
    }
};

}  // namespace EngineTest

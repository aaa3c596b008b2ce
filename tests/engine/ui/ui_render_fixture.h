// Screen UI drawn through a real GL context (SDL's offscreen driver on Mesa) and read back as a PNG, for
// tests that check what a player would see. A suite opens one window of its size; it skips where the
// machine cannot create a context.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_pass.h"
#include "tests/engine/render/offscreen_window.h"
#include "tests/engine/render/test_image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace EngineTest {

template <int Width, int Height>
class UiRenderFixture : public UiFixture {
public:
    static constexpr int kWidth = Width, kHeight = Height;

    static void SetUpTestSuite() { OffscreenWindow::Open("ui render test", kWidth, kHeight); }
    static void TearDownTestSuite() { OffscreenWindow::Close(); }
    void SetUp() override {
        if (!Engine::Window::IsOpen()) GTEST_SKIP() << "no GL context on this machine: " << OffscreenWindow::Error();
        UiFixture::SetUp();
        // A drawn test is a windowed run: what is painted only for the screen must be painted.
        Engine::Application::SetHeadless(false);
        Engine::Renderer::Install();
        Engine::Renderer::AddPass(Engine::RenderPassSlot::ScreenUi, Engine::MakeUiPass());
        Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
        go->SetTag(std::string(Engine::Camera::kMainCameraTag));
        camera = go->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Engine::Color::black();
    }
    void TearDown() override {
        if (!Engine::Window::IsOpen()) return;
        UiFixture::TearDown();
        Engine::Application::SetHeadless(true);
    }
    // Two frames drawn, then the window as a PNG in the test's temporary folder.
    Image Shoot(const std::string& name) {
        Frames(2);
        return EngineTest::ReadWindowFrame("ui_" + name);
    }

    Engine::Camera* camera = nullptr;
};

}  // namespace EngineTest

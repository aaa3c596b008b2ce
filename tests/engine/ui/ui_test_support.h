// Builds small UI trees for the UI tests: a screen canvas and elements placed on it.
#pragma once

#include <string>

#include "../core/core_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace EngineTest {

class UiFixture : public SceneFixture {
public:
    void SetUp() override {
        SceneFixture::SetUp();
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        Engine::Screen::SetSize(1920, 1080);
        Engine::Runtime::SetInputHook([] {
            Engine::Input::BeginFrame();
            Engine::EventSystem::Process();
        });
    }
    void TearDown() override {
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        Engine::Screen::SetSize(1280, 720);
        SceneFixture::TearDown();
    }

    static Engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
        go->AddComponent<Engine::RectTransform>();
        return go;
    }
    // An element anchored at a point of its parent (e.g. {1, 0}, its lower-right corner).
    static Engine::RectTransform* Element(Engine::GameObject* parent, const std::string& name, Engine::Vector2 anchor,
                                          Engine::Vector2 position, Engine::Vector2 size) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->AnchorAt(anchor, position, size);
        return rt;
    }
    // A tap at a window pixel: down in one frame, up in the next.
    void Tap(Engine::Vector2 pixel, int finger = 0) {
        Engine::Input::FingerDown(finger, pixel);
        Frames(1);
        Engine::Input::FingerUp(finger, pixel);
        Frames(1);
    }
};

}  // namespace EngineTest

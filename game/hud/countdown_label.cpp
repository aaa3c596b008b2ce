#include "game/hud/countdown_label.h"

#include "engine/render/text_mesh.h"
#include "game/cameras/gameplay_camera_controller.h"

namespace Korvane {
namespace {

// Metres per line at three metres from the lens: a digit about a fifth of the screen high.
constexpr float kCharacterSize = 0.9f;
// The brand accent, so the count stands out from the road behind it.
constexpr Engine::Color kCountdownColor{1.0f, 0.353f, 0.122f, 1.0f};

}  // namespace

void CountdownLabel::AddTo(GameplayCameraController& controller) {
    Engine::GameObject* label = controller.countdownText.Get();
    if (!label) return;
    auto* text = label->AddComponent<Engine::TextMesh>();
    text->characterSize = kCharacterSize;
    text->color = kCountdownColor;
    // Over the car and the traffic: it hangs between them and the lens.
    text->alwaysOnTop = true;
    label->AddComponent<CountdownLabel>()->source = &controller;
}

void CountdownLabel::LateUpdate() {
    auto* text = GetComponent<Engine::TextMesh>();
    const GameplayCameraController* controller = source.Get();
    if (text && controller) text->text = controller->CountdownText();
}

}  // namespace Korvane

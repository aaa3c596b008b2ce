/*
 * Shows the frame profiler's figures in a text panel drawn over the game. Toggle builds the panel
 * the first time it is wanted and afterwards only switches it on and off. Show can be called every
 * frame, since it rewrites the text only when the profiler's seconds() has changed.
 */
#include "engine/app/stats_overlay.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

constexpr int kOverlayOrder = 10000;

}  // namespace

void StatsOverlay::Build() {
    GameObject* root = GameObject::Create("Stats Overlay");
    // The panel has to outlive scene changes, because only Toggle builds it.
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kOverlayOrder;
    root->AddComponent<RectTransform>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(root->transform(), false);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->AnchorAt({0, 1}, {16, -16}, {620, 186});
    auto* background = panel->AddComponent<Image>();
    background->color = {0x10 / 255.0f, 0x13 / 255.0f, 0x1A / 255.0f, 0.85f};
    // Keeps the background from being what a touch on the panel lands on.
    background->raycastTarget = false;
    GameObject* label = GameObject::Create("Figures");
    label->transform()->SetParent(panel->transform(), false);
    label->AddComponent<RectTransform>()->Stretch(16, 8, 16, 8);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 40;
    // The text brings its own breaks for four lines; wrapping a long one would add a fifth.
    text->wrap = false;
    root_ = root;
    text_ = text;
}

void StatsOverlay::Toggle() {
    visible_ = !visible_;
    if (visible_ && !root_) Build();
    if (GameObject* root = root_.Get()) root->SetActive(visible_);
}

void StatsOverlay::Show(const FrameProfiler& profile) {
    // Skips building strings that would show the same figures again.
    if (profile.seconds() == shownSecond_) return;
    shownSecond_ = profile.seconds();
    Text* text = text_.Get();
    if (!text) return;
    const FrameSplit& f = profile.second();
    const double frameMs = f.frameMs();
    // 16.7 ms prints as 60 fps; a frame time of zero prints 0 instead of dividing by it.
    text->text = Format(frameMs > 0.0 ? 1000.0 / frameMs : 0.0, "0") + " fps   " + Format(frameMs, "0.0") + " ms\nupdate " +
                 Format(f.updateMs, "0.00") + "   physics " + Format(f.physicsMs, "0.00") + "\nsubmit " +
                 Format(f.submitMs, "0.0") + "   present " + Format(f.presentMs, "0.0") + "\n" +
                 Format(static_cast<double>(f.drawCalls), "0") + " draws   " + Format(static_cast<double>(f.triangles), "#,0") +
                 " triangles";
}

}  // namespace Engine

#include "engine/app/stats_overlay.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

constexpr double kAverageMs = 500.0;
constexpr int kOverlayOrder = 10000;

}  // namespace

void StatsOverlay::Build() {
    GameObject* root = GameObject::Create("Stats Overlay");
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kOverlayOrder;
    root->AddComponent<RectTransform>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(root->transform(), false);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->AnchorAt({0, 1}, {16, -16}, {620, 104});
    auto* background = panel->AddComponent<Image>();
    background->color = {0x10 / 255.0f, 0x13 / 255.0f, 0x1A / 255.0f, 0.85f};
    background->raycastTarget = false;
    GameObject* label = GameObject::Create("Figures");
    label->transform()->SetParent(panel->transform(), false);
    label->AddComponent<RectTransform>()->Stretch(16, 8, 16, 8);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 40;
    text->wrap = false;
    root_ = root;
    text_ = text;
}

void StatsOverlay::Toggle() {
    visible_ = !visible_;
    if (visible_ && !root_) Build();
    if (GameObject* root = root_.Get()) root->SetActive(visible_);
}

void StatsOverlay::Add(double updateMs, double renderMs, const RenderStats& stats) {
    ++frames_;
    updateMs_ += updateMs;
    renderMs_ += renderMs;
    drawCalls_ += stats.drawCalls;
    triangles_ += stats.triangles;
    if (updateMs_ + renderMs_ < kAverageMs) return;
    if (Text* text = text_.Get()) {
        const double n = frames_, frameMs = (updateMs_ + renderMs_) / n;
        text->text = Format(1000.0 / frameMs, "0") + " fps   " + Format(frameMs, "0.0") + " ms  (update " +
                     Format(updateMs_ / n, "0.00") + ", render " + Format(renderMs_ / n, "0.0") + ")\n" +
                     Format(static_cast<double>(drawCalls_) / n, "0") + " draws   " +
                     Format(static_cast<double>(triangles_) / n, "#,0") + " triangles";
    }
    frames_ = 0;
    updateMs_ = renderMs_ = 0.0;
    drawCalls_ = triangles_ = 0;
}

}  // namespace Engine

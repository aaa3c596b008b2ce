#include "game/hud/notifications_view.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/notifications_controller.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

// Over every screen, the loading cover included: a failed save must be read wherever it happens.
constexpr int kSortingOrder = 1000;
// Slots are 70 units apart with a 20-unit gap: a toast is 50 high. The first sits under the screens' top bars.
constexpr float kToastWidth = 1100, kToastHeight = 50, kTopOffset = 170;

}  // namespace

void BuildNotificationsView(NotificationsController& toasts) {
    Engine::GameObject* owner = toasts.gameObject();
    Engine::Scene& scene = *owner->scene();
    Engine::Canvas* canvas = UiTheme::MakeCanvas(scene, "Notifications Canvas", kSortingOrder);
    canvas->gameObject()->SetParent(owner, false);
    auto* root = canvas->GetComponent<Engine::RectTransform>();

    Engine::GameObject* toast = UiTheme::UiObject(scene, "Notification", canvas->gameObject());
    toast->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 1.0f}, {0.0f, NotificationsController::kHiddenHeight},
                                                           {kToastWidth, kToastHeight});
    toast->GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.5f};
    Engine::Image* panel = UiTheme::AddPanel(toast, UiTheme::kPanel, kToastHeight / 64.0f);
    panel->color.a = 0.94f;
    auto* button = toast->AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(panel);
    Engine::GameObject* label = UiTheme::UiObject(scene, "Label", toast);
    label->GetComponent<Engine::RectTransform>()->Stretch(24, 0, 24, 0);
    Engine::Text* text = UiTheme::AddLabel(label, "", 28, true);
    text->wrap = false;
    toast->SetActive(false);

    toasts.canvas = root;
    toasts.basicNotification = toast;
    toasts.offset = kTopOffset;
}

}  // namespace Korvane

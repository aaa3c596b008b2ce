/*
 * Lays out the start screen and keeps it moving while the game service signs in. BuildLoadingScene
 * creates the objects and hands references to them to a StartScreen component on the canvas. From
 * then on its Update reads the AppStartController each frame and writes the backdrop's crop, the
 * bar's fill and the status text; nothing flows back to the controller.
 */
#include "game/scenes/loading_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/app_start_controller.h"
#include "game/flow/title_backdrop.h"
#include "game/services/game_services_controller.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

// The slow push-in on the road and the line that creeps on while the sign-in runs.
class StartScreen final : public Engine::Behaviour {
    ENGINE_COMPONENT(StartScreen)
public:
    Engine::Ref<Engine::RawImage> painting;
    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Engine::Text> status;
    Engine::Ref<AppStartController> start;

    void Update() override {
        // Unscaled time, so the push-in does not depend on the game's time scale.
        const float t = Engine::Time::unscaledTime();
        if (auto* p = painting.Get()) {
            // Twelve percent closer over half a minute, towards the vanishing point.
            const float zoom = 0.12f * std::min(1.0f, t / 30.0f);
            // Shrinking the sampled rectangle magnifies the picture. Offsets of 0.5 and 0.42 times
            // the zoom keep the point at (0.5, 0.42) still: after 15 seconds zoom is 0.06 and the
            // rectangle is {0.03, 0.0252, 0.94, 0.94}.
            p->uvRect = {zoom * 0.5f, zoom * 0.42f, 1.0f - zoom, 1.0f - zoom};
        }
        auto* controller = start.Get();
        // Without the controller the backdrop still moves, but the bar and the text stay as they
        // were.
        if (!controller) return;
        // The wait has no known length, so the bar slows as it nears 0.9: about 0.57 after 1.5
        // seconds and 0.78 after 3. The last tenth is kept for Continue(), which fills it at once.
        if (auto* f = fill.Get())
            f->fillAmount = controller->Continue() ? 1.0f : 0.9f * (1.0f - std::exp(-controller->WaitedSeconds() / 1.5f));
        if (auto* s = status.Get()) {
            auto* services = GameServicesController::Instance();
            const std::string name = services ? services->settings.displayName : std::string("the game service");
            s->text = controller->Continue() ? "Opening the garage" : "Signing in to " + name;
        }
    }
};

}  // namespace

void BuildLoadingScene(Engine::Scene& scene) {
    Engine::GameObject* root = UiTheme::MakeCanvas(scene, "StartScreen", 0)->gameObject();
    auto* screen = root->AddComponent<StartScreen>();
    screen->painting = Engine::Ref<Engine::RawImage>(BuildTitleBackdrop(scene, root));

    Engine::GameObject* line = UiTheme::UiObject(scene, "Progress", root);
    line->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 0.0f}, {0.0f, 120.0f}, {720.0f, 6.0f});
    auto* track = line->AddComponent<Engine::Image>();
    track->color = Engine::Color{1.0f, 1.0f, 1.0f, 0.2f};
    // Stretched over the track, so fillAmount is a share of the track's full width.
    Engine::GameObject* fillGo = UiTheme::UiObject(scene, "Fill", line);
    fillGo->GetComponent<Engine::RectTransform>()->Stretch();
    auto* fill = fillGo->AddComponent<Engine::Image>();
    fill->color = UiTheme::kAccent;
    fill->type = Engine::ImageType::Filled;
    fill->fillMethod = Engine::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    screen->fill = Engine::Ref<Engine::Image>(fill);

    Engine::GameObject* status = UiTheme::UiObject(scene, "Status", root);
    status->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 0.0f}, {0.0f, 165.0f}, {1000.0f, 50.0f});
    screen->status = Engine::Ref<Engine::Text>(UiTheme::AddLabel(status, "", UiTheme::kCaptionSize, false, UiTheme::kSecondary));

    screen->start = Engine::Ref<AppStartController>(Engine::GameObject::Create("AppStartController", &scene)->AddComponent<AppStartController>());
}

}  // namespace Korvane

// Builders of the garage's panels on its canvas, in the theme's look.
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace Engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace Engine

namespace Korvane {

class CustomizationController;
class MenuInterfaceController;
class ShowroomController;
class UIStat;
class UpgradeController;

namespace MenuPanels {

// An object under `parent` placed at `anchor`, with a rounded panel when `panel` is true.
Engine::GameObject* Place(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, Engine::Vector2 anchor,
                          Engine::Vector2 position, Engine::Vector2 size, bool panel = false);
Engine::Text* Label(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 box, bool bold = false);
// The four statistic bars under a car name, filling a panel of 560 x 600.
struct StatsPanel {
    Engine::GameObject* panel = nullptr;
    Engine::Text* carName = nullptr;
    UIStat *acceleration = nullptr, *topSpeed = nullptr, *handling = nullptr, *braking = nullptr;
};
StatsPanel BuildStatsPanel(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name);

void BuildShowroomPanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu, ShowroomController& showroom);
UpgradeController* BuildUpgradePanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu);
CustomizationController* BuildCustomizationPanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu);
Engine::GameObject* BuildSettingsPanel(Engine::Scene& scene, Engine::GameObject* canvas, MenuInterfaceController& menu);

}  // namespace MenuPanels
}  // namespace Korvane

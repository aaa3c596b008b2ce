// The race HUD laid out on the race's canvas in the game's theme: the dial at the bottom centre, score and
// distance (under the clock in time attack) at the top centre, the pause button top left, the run's coins
// top right with the combo panels under them, and the world-space canvas over the car that carries the
// rising labels.
#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

class GameplayInterface;
class InfoLabelsController;

// Builds the widgets under `ui` (a screen canvas) and the world-space canvas, and wires them to the HUD
// and the labels. The pause button is "UI/Hud/PauseButton".
void BuildRaceHud(Engine::Scene& scene, Engine::GameObject* ui, GameplayInterface& hud, InfoLabelsController& labels);

}  // namespace Korvane

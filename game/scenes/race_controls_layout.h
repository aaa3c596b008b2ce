// The race's on-screen controls: the pedals, the turn buttons and both gear changers, built under the race
// canvas and handed to the race input, which shows and places them for the steering and gear settings.
#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

class GameplayInput;

// Builds "Controls" under `canvas`: "Gas", "Brake", "Steering/Left" and "Steering/Right", the buttons
// layout's "GearButtons/GearUp" and "/GearDown", the tilt layout's "GearLever/GearUp" and "/GearDown".
void BuildRaceControls(Engine::Scene& scene, Engine::GameObject* canvas, GameplayInput& input);

}  // namespace Korvane

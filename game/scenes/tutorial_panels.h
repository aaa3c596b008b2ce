// The first-race tutorial of the race scene: its panels under the race interface, with their texts from
// assets/tutorial.json and a button on each that moves the tutorial on, and the controller that shows them.
#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

class TutorialController;

// Panels at "<ui>/Tutorial/GasPanel", ".../PerfectStartPanel" and ".../PerfectGearUpPanel", each with a
// "Step", a "Title", a "Text", a "Picture" that shows the step, and an "OkButton"; each rises and fades in
// on real time when shown, as the race stands frozen.
TutorialController* BuildTutorial(Engine::Scene& scene, Engine::GameObject* ui);

}  // namespace Korvane

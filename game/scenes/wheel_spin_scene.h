// The prize wheel scene: a strip of prize slices scrolling under a pin, the spin and video buttons, spins
// and coins at the top, and the way back to the garage.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

void BuildWheelSpinScene(Engine::Scene& scene);

}  // namespace Korvane

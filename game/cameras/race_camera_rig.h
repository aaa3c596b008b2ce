// The race scene's camera objects, built by the Game scene builder.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// "Camera Container" with its child "Main Camera" (tagged MainCamera: Camera, post-processing layer,
// GameplayCameraController, CameraBrain) and the "Countdown" label under it; and the "Race Virtual Camera"
// (VirtualCamera, impulse listener and source, ScreenCameraEffects) with the designer values set.
void BuildRaceCameraRig(Engine::Scene& scene);

}  // namespace Korvane

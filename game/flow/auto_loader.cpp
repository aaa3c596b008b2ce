/*
 * Passes the component's scene to LoadingController with a one-second start delay.
 */
#include "game/flow/auto_loader.h"

#include "game/flow/loading_controller.h"

namespace Korvane {

void AutoLoader::Start() { LoadingController::Load(static_cast<int>(scene), Engine::LoadSceneMode::Single, 1.0f); }

}  // namespace Korvane

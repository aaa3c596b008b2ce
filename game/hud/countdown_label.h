// The "4" "3" "2" "1" of the race camera's countdown, written large in the world ahead of the camera.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Korvane {

class GameplayCameraController;

class CountdownLabel final : public Engine::Behaviour {
    ENGINE_COMPONENT(CountdownLabel)
public:
    CountdownLabel() = default;
    CountdownLabel(const CountdownLabel& other) = default;

    Engine::Ref<GameplayCameraController> source;

    // Puts a label on the rig's countdown object, if the scene has a rig.
    static void AddTo(GameplayCameraController& controller);

    void LateUpdate() override;
};

}  // namespace Korvane

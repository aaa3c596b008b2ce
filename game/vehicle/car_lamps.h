// The lamps at the back of a car body that glow only on the night city road: the back-light sprites,
// the tail-lamp objects and the high third brake light, which glows only while the player brakes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/event.h"
#include "game/shared/game_types.h"

namespace Korvane {

// True on the scenery whose lamps are lit.
bool LampsLitOnThisRoad();

class PlayerBackLights final : public Engine::Behaviour {
    ENGINE_COMPONENT(PlayerBackLights)
public:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void Start() override;

private:
    void Refresh();
    Engine::Subscription stateSubscription;
};

class TailLight final : public Engine::Behaviour {
    ENGINE_COMPONENT(TailLight)
public:
    void Start() override;

private:
    void Refresh();
    Engine::Subscription stateSubscription;
};

class ThirdBrakeLight final : public Engine::Behaviour {
    ENGINE_COMPONENT(ThirdBrakeLight)
public:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void Update() override;
};

}  // namespace Korvane

// The lamps at the back of a car body that glow only on the night city road: the back-light sprites,
// the tail-lamp objects and the high third brake light, which glows only while the player brakes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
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
    void OnDestroy() override;

private:
    void Refresh();
    int stateToken = 0;
};

class TailLight final : public Engine::Behaviour {
    ENGINE_COMPONENT(TailLight)
public:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    int stateToken = 0;
};

class ThirdBrakeLight final : public Engine::Behaviour {
    ENGINE_COMPONENT(ThirdBrakeLight)
public:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void Update() override;
};

}  // namespace Korvane

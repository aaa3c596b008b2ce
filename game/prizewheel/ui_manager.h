// The wheel screen's controller: spins and the wheel's coin counter in the settings store, the free, paid
// and video turns, the labels, and the way back to the garage.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/prizewheel/reward_item.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Spinvale {

class SpinTurnTimer;

class UIManager final : public Engine::Behaviour {
    ENGINE_COMPONENT(UIManager)
public:
    static constexpr const char* COINS_COUNT = "COINS_COUNT";
    static constexpr const char* SPIN_COUNT = "SPIN_COUNT";
    // Found in the scene on first use.
    static UIManager* Instance();
    // Loads the garage; the scene loader takes this over when it exists.
    static inline std::function<void()> loadMenu;

    std::vector<Engine::Ref<Engine::Image>> borderSpriteRend, arrowSpriteRend;
    Engine::Ref<Engine::Image> backImg, addMoreImg, spinBtnImg;
    Engine::Ref<SpinTurnTimer> spinTimer;
    TurnType spinTurnType = TurnType::FreeOnly;
    Engine::Ref<Engine::Text> spinsText, coinsText, spinCostText, animTextCost;
    Engine::Ref<Engine::GameObject> _animCost;
    Engine::Ref<Engine::Button> spinBtnFree, spinBtnPaid, rewardedAdButton;

    int Spins() const;
    void SetSpins(int value);
    int Coins() const { return _coins; }
    void SetCoins(int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void SetTurnType();
    void UpdateUI();
    void OnThemeChanged(int themeID);
    void UpdateSpin(int val);
    void UpdateCoins(int val);
    void OnClickPaidSpin();
    void OnClickFreeSpin();
    void SpinCompleted();
    bool IsPaidTurnPossible() const;
    void ActivateFreeSpin();
    void ActivateWatchVideo();
    void OnRewardedAdFinish();
    void OnClickBack();

private:
    void ShowChange(int val);
    void ShowRewardedButtonWhenOut();
    Engine::Coroutine LoadMenuAfter(float seconds);
    static inline Engine::Ref<UIManager> instance;
    int _coins = 0;
    int _spins = 0;
    std::vector<Engine::Subscription> clicks;
};

}  // namespace Spinvale

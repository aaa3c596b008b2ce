/*
 * Shows the won prize and runs its animation from a clock of its own. AssignValues, and ShowName
 * after it, fill the display; PlayAnim activates it and restarts the clock; Update sets the scale
 * until the time is up; AnimEndCoin then reports the spin as completed and hides the object.
 */
#include "game/prizewheel/end_reward_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "game/prizewheel/list_animator.h"
#include "game/prizewheel/ui_manager.h"

namespace Spinvale {

void EndRewardObject::SetActive(bool active) { gameObject()->SetActive(active); }

void EndRewardObject::AssignValues(Engine::Color clr, const std::shared_ptr<Engine::Sprite>& sp, int val) {
    if (bgSpriteRend) bgSpriteRend->color = clr;
    if (iconSpriteRend) iconSpriteRend->sprite = sp;
    if (iconSpriteRend1) iconSpriteRend1->sprite = sp;
    if (quantText) quantText->text = std::to_string(val);
    if (quantText1) quantText1->text = std::to_string(val);
}

void EndRewardObject::ShowName(const std::string& name) {
    if (quantText) quantText->text = name;
    if (quantText1) quantText1->text = name;
}

void EndRewardObject::PlayAnim(bool coin) {
    SetActive(true);
    // Drawn over the neighbouring slices and the other strip copy.
    for (Engine::Transform* t = transform()->parent(); t && !t->GetComponent<ListAnimator>(); t = t->parent()) t->SetAsLastSibling();
    _anim = coin ? "coinReward" : "prizeReward";
    elapsed = 0;
    playing = true;
    transform()->SetLocalScale({0.6f, 0.6f, 1});
}

void EndRewardObject::Update() {
    if (!playing) return;
    elapsed += Engine::Time::deltaTime();
    // Pops in with an overshoot, holds, and shrinks away in the last fifth.
    float t = std::min(1.0f, elapsed / 0.35f);
    // Runs from 0 at t = 0 to 1 at t = 1, peaking near 1.1 at about t = 0.58. The scale thus goes
    // from 0.6 up to about 1.37 and settles at 1.3.
    float back = 1 + 2.7f * std::pow(t - 1, 3.0f) + 1.7f * std::pow(t - 1, 2.0f);
    // Stays at 1 until 1.44 s, then falls to 0 at 1.8 s; at 1.62 s it is 0.5 and the scale 0.65.
    float out = std::clamp((kAnimSeconds - elapsed) / (0.2f * kAnimSeconds), 0.0f, 1.0f);
    float scale = (0.6f + 0.7f * back) * out;
    transform()->SetLocalScale({scale, scale, 1});
    if (elapsed >= kAnimSeconds) AnimEndCoin();
}

void EndRewardObject::AnimEndCoin() {
    playing = false;
    // The shrink has brought the scale to 0, so it is put back before the object is hidden.
    transform()->SetLocalScale({1, 1, 1});
    if (UIManager* ui = UIManager::Instance()) ui->SpinCompleted();
    SetActive(false);
}

}  // namespace Spinvale

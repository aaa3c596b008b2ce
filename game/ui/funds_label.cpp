/*
 * Writes the coin balance into a label, either at once or as a tween from UserData's last balance
 * to the current one, and plays the warning pulse. Both functions ignore a null label, and their
 * tween callbacks hold a Ref in case the label goes away first.
 */
#include "game/ui/funds_label.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/profile/user_data.h"

namespace Korvane::FundsLabel {
namespace {

std::string Coins(int64_t value) { return std::to_string(value) + kCoinSuffix; }

}  // namespace

void Update(Engine::Text* label, bool withoutAnimation) {
    if (!label) return;
    if (withoutAnimation) {
        label->text = Coins(UserData::Funds());
        return;
    }
    // Ends a count still running, which would otherwise write to the same text.
    Engine::Tweens::Kill(label);
    Engine::Ref<Engine::Text> target(label);
    Engine::Tweens::Value(static_cast<float>(UserData::LastFunds()), static_cast<float>(UserData::Funds()), 0.3f,
                          [target](float value) {
                              if (auto* text = target.Get()) text->text = Coins(static_cast<int64_t>(std::llround(value)));
                          })
        .SetEase(Engine::Ease::OutExpo)
        .SetUpdate(true)
        .SetTarget(label);
}

void Warning(Engine::Text* label) {
    if (!label) return;
    // The colour tween is targeted at the label and the scale tween runs on its transform, so each
    // needs its own kill.
    Engine::Tweens::Kill(label);
    Engine::Tweens::Kill(label->transform());
    // A killed count or pulse can stop halfway; text, colour and scale are put back so that the
    // new pulse starts from, and returns to, the resting look.
    label->text = Coins(UserData::Funds());
    label->color = Engine::Color::white();
    label->transform()->SetLocalScale({1, 1, 1});
    Engine::Ref<Engine::Text> target(label);
    Engine::Tweens::Value(Engine::Color::white(), Engine::Color{0.56f, 0.08f, 0.09f, 1.0f}, 0.4f,
                          [target](Engine::Color c) {
                              if (auto* text = target.Get()) text->color = c;
                          })
        .SetLoops(2, Engine::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(label);
    Engine::Tweens::Scale(label->transform(), 1.1f, 0.15f).SetLoops(2, Engine::LoopType::Yoyo).SetUpdate(true);
}

}  // namespace Korvane::FundsLabel

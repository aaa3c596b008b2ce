/*
 * Puts up a full-screen card when the video service reports a start, and polls that service every
 * frame until it stops showing. The presenter's handler calls Open, which builds the canvas from
 * back to front, wires the skip button to the service, and hands the label and ring to a
 * SponsorCard component. From then on Update drives the countdown and destroys the whole canvas
 * object. The card holds no timer of its own: the time left comes from the service.
 */
#include "game/ui/sponsor_card.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/services/ads_local_service.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

using Engine::Vector2;

// The sponsor's own colours: a deep teal with an amber drop, far from the game's orange.
const Engine::Color kSponsorDeep{0.04f, 0.16f, 0.20f, 1.0f};
const Engine::Color kSponsorLight{0.10f, 0.42f, 0.46f, 1.0f};
const Engine::Color kSponsorAmber{0.98f, 0.72f, 0.22f, 1.0f};

Engine::RectTransform* Rect(Engine::GameObject* go) { return go->GetComponent<Engine::RectTransform>(); }

Engine::Image* Fill(Engine::GameObject* go, const std::shared_ptr<Engine::Sprite>& sprite, Engine::Color color) {
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

// Draws by layering, so the order of creation matters: the 220-wide dark disc over the 300-wide
// amber one leaves an amber band 40 wide, and the drop goes on top of both.
void BuildLogo(Engine::Scene& scene, Engine::GameObject* card) {
    Engine::GameObject* logo = UiTheme::UiObject(scene, "Logo", card, {0.5f, 0.5f}, {0, 170}, {300, 300});
    Fill(logo, UiTheme::Disc(), kSponsorAmber);
    Fill(UiTheme::UiObject(scene, "Inner", logo, {0.5f, 0.5f}, {0, 0}, {220, 220}), UiTheme::Disc(), kSponsorDeep);
    // A drop of oil: a disc with a square corner turned up as its tip.
    Engine::GameObject* tip = UiTheme::UiObject(scene, "Tip", logo, {0.5f, 0.5f}, {0, 4}, {80, 80});
    // With centre pivots, the turned 80-wide square reaches about 57 above its middle, so its
    // corner stands at about 61, while the disc of the drop tops out at -24 + 62 = 38. The
    // difference is the visible tip.
    tip->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 45));
    Fill(tip, nullptr, kSponsorAmber);
    Fill(UiTheme::UiObject(scene, "Drop", logo, {0.5f, 0.5f}, {0, -24}, {124, 124}), UiTheme::Disc(), kSponsorAmber);
}

}  // namespace

// The subscription is kept in the state so that OnDestroy can end it. The handler captures
// nothing, so it does not depend on the presenter's address.
void SponsorCardPresenter::Awake() {
    videos = LocalVideoAdService::OnShowStarted.Listen([](LocalVideoAdService& service) { SponsorCard::Open(service); });
}

SponsorCard* SponsorCard::Open(LocalVideoAdService& service) {
    Engine::Scene& scene = *Engine::SceneManager::PersistentScene();
    // The old card is looked up before the new canvas is made: both carry the same name, so a
    // later Find could return the new one.
    if (Engine::GameObject* old = Engine::GameObject::Find("SponsorCard")) Engine::Object::Destroy(old);
    Engine::Canvas* canvas = UiTheme::MakeCanvas(scene, "SponsorCard", kSortingOrder);
    Engine::GameObject* root = canvas->gameObject();
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.0f;
    // Runs on real time, so the card fades in even while the game is frozen.
    Engine::UiTweens::Fade(group, 1.0f, 0.25f).SetUpdate(true);

    // Full screen and opaque, so it stands for the whole video and swallows every touch behind it.
    Engine::GameObject* card = UiTheme::UiObject(scene, "Card", root);
    Rect(card)->Stretch();
    Fill(card, nullptr, kSponsorDeep);
    Engine::GameObject* glow = UiTheme::UiObject(scene, "Glow", card);
    Rect(glow)->Stretch(0, 0, 0, 540);
    // The glow is decoration only; touches pass through it to the card, which blocks them.
    Fill(glow, UiTheme::Gradient(), kSponsorLight)->raycastTarget = false;

    const RewardedVideoSettings& settings = service.Settings();
    BuildLogo(scene, card);
    UiTheme::AddLabel(UiTheme::UiObject(scene, "Name", card, {0.5f, 0.5f}, {0, -60}, {1400, 140}), settings.sponsorName,
                      UiTheme::kTitleSize * 1.6f, true, Engine::Color::white());
    UiTheme::AddLabel(UiTheme::UiObject(scene, "Line", card, {0.5f, 0.5f}, {0, -160}, {1400, 60}), settings.sponsorLine,
                      UiTheme::kLabelSize, false, kSponsorAmber);
    // The pivot is moved to the left edge so that x = 60 is where the caption's box begins. With a
    // centre pivot the 900-wide box would begin at 60 - 450 = -390, off the card.
    UiTheme::AddLabel(UiTheme::UiObject(scene, "Caption", card, {0, 1}, {60, -50}, {900, 40}), "Sponsored video - your reward comes at the end",
                      UiTheme::kCaptionSize, false, UiTheme::kSecondary, Engine::TextAnchor::MiddleLeft)
        ->rectTransform()
        ->pivot = {0, 0.5f};

    // With a centre pivot, 110 in from the corner less half the width of 140 leaves a margin of 40
    // to both edges.
    Engine::GameObject* ring = UiTheme::UiObject(scene, "Countdown", card, {1, 1}, {-110, -110}, {140, 140});
    Fill(ring, UiTheme::Ring(), Engine::Color{1, 1, 1, 0.25f});
    // The amber ring covers the faint one exactly, so the faint ring shows through wherever the
    // countdown has emptied it.
    Engine::Image* fill = Fill(UiTheme::UiObject(scene, "Fill", ring), UiTheme::Ring(), kSponsorAmber);
    Rect(fill->gameObject())->Stretch();
    fill->type = Engine::ImageType::Filled;
    fill->fillMethod = Engine::FillMethod::Radial360;
    fill->fillOrigin = 2;
    Engine::GameObject* seconds = UiTheme::UiObject(scene, "Seconds", ring);
    Rect(seconds)->Stretch();
    Engine::Text* secondsText = UiTheme::AddLabel(seconds, "", UiTheme::kLabelSize, true);

    Engine::Button* skip = UiTheme::MakeButton(scene, card, "Skip", "Skip", UiTheme::ButtonStyle::Secondary, {1, 0},
                                               {-190, 100}, {260, 96}, Icon::ArrowRight);
    // Holds a Ref instead of the service's address, so a click after the service is gone finds
    // null and does nothing.
    skip->onClick.Subscribe([target = Engine::Ref<LocalVideoAdService>(&service)] {
        if (auto* s = target.Get()) s->Skip();
    });

    auto* self = root->AddComponent<SponsorCard>();
    self->service = &service;
    self->countdownText = secondsText;
    self->countdownRing = fill;
    // Fills in the empty label and the ring at once instead of leaving them for the next frame.
    // The service must already be showing, or this call takes the card down.
    self->Update();
    return self;
}

void SponsorCard::Update() {
    LocalVideoAdService* s = service.Get();
    if (!s || !s->IsShowing()) {
        // Must return here, since the service may be null and is read below.
        Engine::Object::Destroy(gameObject());
        return;
    }
    const float left = s->SecondsLeft();
    const float total = s->Settings().durationSeconds;
    // Rounded up so that 4.2 seconds reads 5 and 0.3 still reads 1; zero appears only once no time
    // is left.
    if (auto* text = countdownText.Get()) text->text = std::to_string(static_cast<int>(std::ceil(left)));
    // The share still to run, so 3 seconds left of 12 gives 0.25. A zero duration shows an empty
    // ring instead of dividing by zero.
    if (auto* ring = countdownRing.Get()) ring->fillAmount = total > 0.0f ? left / total : 0.0f;
}

}  // namespace Korvane

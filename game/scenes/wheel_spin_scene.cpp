/*
 * Builds the prize wheel screen: a strip of prize slices that runs past a fixed pointer, with
 * buttons and counters around it. BuildWheelSpinScene first fills Config with prizes, sprites and
 * a theme, since the slice template and the pointer take their sprites from there. The strip's
 * parts then go to SpinScroller, and the counters, buttons and timer to UIManager. The root is off
 * during all this and is switched on last, which wakes the components with their references set.
 */
#include "game/scenes/wheel_spin_scene.h"

#include <cmath>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/content/sound_content.h"
#include "game/garage/cars_collection.h"
#include "game/prizewheel/chunk_slice.h"
#include "game/prizewheel/config.h"
#include "game/prizewheel/end_reward_object.h"
#include "game/prizewheel/list_animator.h"
#include "game/prizewheel/point_collider.h"
#include "game/prizewheel/spin_scroller.h"
#include "game/prizewheel/spin_turn_timer.h"
#include "game/prizewheel/strip_units.h"
#include "game/prizewheel/ui_manager.h"
#include "game/prizewheel/watch_video_spin_wheel.h"
#include "game/ui/ui_theme.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using namespace Spinvale;
namespace Theme = UiTheme;

// Width of a slice in wheel units. The template's picture, its trigger box and the scroller's step
// share it, so the three stay in line.
constexpr float kSliceUnits = 7.5f;
constexpr float kSliceHeightUnits = 8.5f;
// The pins' row and the pointer sit on the strip's top edge.
constexpr float kPinRowUnits = 4.6f;

const Engine::Color kSliceWarm = Theme::kAccent;
const Engine::Color kSliceCool{0x2A / 255.0f, 0x35 / 255.0f, 0x50 / 255.0f, 1.0f};

Engine::RectTransform* Rect(GameObject* go) { return go->GetComponent<Engine::RectTransform>(); }

// A slow ring that swells and fades behind the pointer while a prize is shown.
class WinBurst final : public Engine::Behaviour {
    ENGINE_COMPONENT(WinBurst)
public:
    Engine::Ref<Engine::Image> ring;
    void OnEnable() override { elapsed = 0; }
    void Update() override {
        elapsed += Engine::Time::deltaTime();
        // Runs from 0 to 1 every 0.9 seconds. At 1.35 seconds the remainder is 0.45 and the phase
        // 0.5, giving scale 1.2 and half alpha. The jump back from scale 1.8 to 0.6 goes unseen,
        // as the ring has faded out by then.
        const float phase = std::fmod(elapsed, 0.9f) / 0.9f;
        const float scale = 0.6f + 1.2f * phase;
        transform()->SetLocalScale({scale, scale, 1});
        if (ring) ring->color.a = 1.0f - phase;
    }

private:
    float elapsed = 0;
};

// The index counts from 0 and the fallback name from 1: without a catalogue, a car at that index
// or its CarStats, index 4 gives "Car 5".
std::string CarName(int index) {
    if (CarsCollection* catalogue = CarsCollection::Instance()) {
        const auto& cars = catalogue->Collection();
        if (index >= 0 && index < static_cast<int>(cars.size()) && cars[static_cast<size_t>(index)])
            if (auto* stats = cars[static_cast<size_t>(index)]->GetComponent<CarStats>()) return stats->CarName();
    }
    return "Car " + std::to_string(index + 1);
}

// The prizes in strip order. amountOrID is an amount for coins but a catalogue index for cars, so
// 4 and 7 depend on the order of the car collection.
std::vector<RewardItem> Prizes() {
    auto coins = [](int amount) {
        RewardItem item;
        item.amountOrID = amount;
        item.rewardType = RewardType::Coin;
        item.rewardSprite = Theme::IconSprite(Icon::Coin);
        return item;
    };
    auto prize = [](RewardType type, int id, std::string name, std::shared_ptr<Engine::Sprite> sprite) {
        RewardItem item;
        item.amountOrID = id;
        item.rewardType = type;
        item.name = std::move(name);
        item.rewardSprite = std::move(sprite);
        return item;
    };
    std::vector<RewardItem> items{
        coins(100),
        prize(RewardType::Car, 4, CarName(4), Theme::IconSprite(Icon::SteeringWheel)),
        coins(250),
        prize(RewardType::Ticket, 0, "Ticket", Theme::IconSprite(Icon::Score)),
        coins(500),
        prize(RewardType::Tire, 0, "Tyres", Theme::Ring()),
        coins(1000),
        prize(RewardType::Car, 7, CarName(7), Theme::IconSprite(Icon::SteeringWheel)),
    };
    // With eight items the last is cool, so the colours still alternate if the list starts over.
    // An odd count would put two warm slices side by side there.
    for (size_t i = 0; i < items.size(); ++i) items[i].itemBgColor = i % 2 == 0 ? kSliceWarm : kSliceCool;
    return items;
}

// Keys are time, value, incoming and outgoing slope. The curves run from 0 to 1 and end with slope
// 0, so a spin covers its full distance and comes to rest without a jerk. The second is 93% of the
// way after 60% of the time, the third 72% after 45%; equal slopes on both sides of those keys
// avoid a kink.
std::vector<Engine::AnimationCurve> SpinCurves() {
    // Fast off the mark, a long slow-down: three characters of the same ease-out.
    return {
        Engine::AnimationCurve({{0, 0, 0, 2.6f}, {1, 1, 0, 0}}),
        Engine::AnimationCurve({{0, 0, 0, 3.2f}, {0.6f, 0.93f, 0.45f, 0.45f}, {1, 1, 0, 0}}),
        Engine::AnimationCurve({{0, 0, 0, 2.0f}, {0.45f, 0.72f, 1.0f, 1.0f}, {1, 1, 0, 0}}),
    };
}

GameObject* StripObject(Engine::Scene& scene, const std::string& name, GameObject* parent, Vector2 sizePx) {
    GameObject* go = Theme::UiObject(scene, name, parent);
    Rect(go)->AnchorAt({0.5f, 0.5f}, {0, 0}, sizePx);
    return go;
}

// Builds the pattern slice that SpinScroller gets as its template. ChunkSlice ties the parts
// together: the plain slice and, through endRewardObj, the enlarged card for a win.
GameObject* BuildSliceTemplate(Engine::Scene& scene, GameObject* parent, const std::array<std::shared_ptr<Engine::Sprite>, 2>& pins) {
    const float px = kPixelsPerUnit;
    // The picture is 10 pixels narrower than its slot, which leaves a gap between neighbours. The
    // trigger box below keeps the full 7.5 units, so the colliders have no such gap.
    GameObject* go = StripObject(scene, "Slice Template", parent, {kSliceUnits * px - 10, kSliceHeightUnits * px - 20});
    auto* slice = go->AddComponent<ChunkSlice>();
    slice->spRend = Theme::AddPanel(go, kSliceWarm, 1.2f);
    auto* box = go->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({kSliceUnits, kSliceHeightUnits});
    box->SetIsTrigger(true);

    GameObject* icon = Theme::UiObject(scene, "Icon", go);
    Rect(icon)->AnchorAt({0.5f, 0.5f}, {0, 30}, {120, 120});
    slice->iconSpRend = icon->AddComponent<Engine::Image>();
    slice->iconSpRend->preserveAspect = true;
    GameObject* value = Theme::UiObject(scene, "Value", go);
    Rect(value)->AnchorAt({0.5f, 0}, {0, 50}, {220, 60});
    slice->valueText = Theme::AddLabel(value, "0", Theme::kLabelSize, true);

    GameObject* pin = Theme::UiObject(scene, "Pin", go);
    // Half of 7.5 is 3.75, the slice's right edge, so one pin per slice is enough to mark the
    // border with the next.
    PlaceInStrip(pin, {0.5f * kSliceUnits, kPinRowUnits});
    Rect(pin)->sizeDelta = {30, 30};
    auto* pinImage = pin->AddComponent<Engine::Image>();
    pinImage->sprite = pins[0];
    pinImage->color = Theme::kText;
    auto* pinCircle = pin->AddComponent<Engine::CircleCollider2D>();
    pinCircle->SetRadius(0.45f);
    pinCircle->SetIsTrigger(true);
    pin->AddComponent<PointCollider>();

    GameObject* win = Theme::UiObject(scene, "Win", go);
    // Negative insets push the edges outward: the win view reaches 40 pixels past the slice, and
    // its glow 30 more, 70 in all.
    Rect(win)->Stretch(-40, -40, -40, -40);
    auto* end = win->AddComponent<EndRewardObject>();
    GameObject* glow = Theme::UiObject(scene, "Glow", win);
    Rect(glow)->Stretch(-30, -30, -30, -30);
    end->bgSpriteRend1 = Theme::AddPanel(glow, Theme::kCoin, 1.6f);
    // Added after the glow, which therefore shows as a rim round the card.
    GameObject* card = Theme::UiObject(scene, "Card", win);
    Rect(card)->Stretch();
    end->bgSpriteRend = Theme::AddPanel(card, kSliceWarm, 1.4f);
    GameObject* bigIcon = Theme::UiObject(scene, "Icon", card);
    Rect(bigIcon)->AnchorAt({0.5f, 0.5f}, {0, 40}, {160, 160});
    end->iconSpriteRend = bigIcon->AddComponent<Engine::Image>();
    end->iconSpriteRend->preserveAspect = true;
    GameObject* amount = Theme::UiObject(scene, "Amount", card);
    Rect(amount)->AnchorAt({0.5f, 0}, {0, 60}, {280, 70});
    end->quantText = Theme::AddLabel(amount, "0", Theme::kLabelSize, true);
    GameObject* banner = Theme::UiObject(scene, "Banner", win);
    Rect(banner)->AnchorAt({0.5f, 1}, {0, 50}, {300, 70});
    Theme::AddPanel(banner, Theme::kPanel);
    GameObject* bannerIcon = Theme::UiObject(scene, "Icon", banner);
    Rect(bannerIcon)->AnchorAt({0, 0.5f}, {40, 0}, {44, 44});
    end->iconSpriteRend1 = bannerIcon->AddComponent<Engine::Image>();
    end->iconSpriteRend1->preserveAspect = true;
    GameObject* bannerText = Theme::UiObject(scene, "Amount", banner);
    Rect(bannerText)->Stretch(70, 0, 10, 0);
    end->quantText1 = Theme::AddLabel(bannerText, "0", Theme::kBodySize, true, Theme::kCoin);
    slice->endRewardObj = end;
    // The win view stays off until a prize is shown, and the template because it is a pattern and
    // not a slice in play.
    win->SetActive(false);
    go->SetActive(false);
    return go;
}

// The layout follows the height: at 100, the icon is 60 wide with its left edge at 20, and the
// text starts at 100. The label comes back through the last parameter.
GameObject* Pill(Engine::Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                 Icon icon, Engine::Text*& label) {
    GameObject* go = Theme::UiObject(scene, name, parent);
    Rect(go)->AnchorAt(anchor, position, size);
    Theme::AddPanel(go, Theme::kPanel);
    GameObject* iconGo = Theme::UiObject(scene, "Icon", go);
    Rect(iconGo)->AnchorAt({0, 0.5f}, {size.y * 0.2f, 0}, {size.y * 0.6f, size.y * 0.6f});
    Rect(iconGo)->pivot = {0, 0.5f};
    Theme::AddIcon(iconGo, icon, icon == Icon::Coin ? Theme::kCoin : Theme::kText);
    GameObject* text = Theme::UiObject(scene, "Value", go);
    Rect(text)->Stretch(size.y * 1.0f, 0, 20, 0);
    label = Theme::AddLabel(text, "", Theme::kLabelSize, true, Theme::kText, Engine::TextAnchor::MiddleLeft);
    return go;
}

}  // namespace

void BuildWheelSpinScene(Engine::Scene& scene) {
    // Goes first, since the prizes and buttons below ask for icons.
    Theme::RegisterInlineIcons();
    // The screen draws over a plain clear; nothing of the world is in view.
    auto* camera = GameObject::Create("Main Camera", &scene)->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.05f, 0.06f, 0.10f, 1};
    camera->gameObject()->SetTag("MainCamera");
    Engine::Canvas* canvas = Theme::MakeCanvas(scene, "Wheel", 0);
    GameObject* root = canvas->gameObject();
    // Built switched off, so every component wakes with its references already in place.
    root->SetActive(false);

    // Has to be filled before the strip is built: pointSprite goes into the template, and the
    // pointer asks for CurrentTheme.
    auto* config = root->AddComponent<Config>();
    config->speed = 3;
    // Car names are looked up at this moment, so without the car collection in place the prizes
    // read "Car 5" and "Car 8".
    config->rewarItem = Prizes();
    config->pointSprite = {Theme::Disc(), Theme::Ring()};
    config->themes = {UITheme{Theme::RoundedRect(), Theme::Disc(), Theme::Disc(), Theme::IconSprite(Icon::ArrowRight), Theme::RoundedRect()}};
    auto* ui = root->AddComponent<UIManager>();

    GameObject* backdrop = Theme::UiObject(scene, "Backdrop", root);
    Rect(backdrop)->Stretch();
    auto* backdropImage = backdrop->AddComponent<Engine::Image>();
    backdropImage->color = {0.05f, 0.06f, 0.10f, 1};
    GameObject* shade = Theme::UiObject(scene, "Glow", root);
    Rect(shade)->Stretch();
    auto* shadeImage = shade->AddComponent<Engine::Image>();
    shadeImage->sprite = Theme::Gradient();
    shadeImage->color = {0.16f, 0.20f, 0.34f, 1};

    // The strip: centred a little above the middle; its transforms count in wheel units.
    GameObject* frame = Theme::UiObject(scene, "Strip Frame", root);
    Rect(frame)->AnchorAt({0.5f, 0.5f}, {0, 40}, {1960, kSliceHeightUnits * kPixelsPerUnit + 24});
    auto* frameImage = Theme::AddPanel(frame, Theme::kPanel);
    ui->borderSpriteRend.emplace_back(frameImage);

    // Added to the frame before the strip, so the ring swells behind the slices.
    GameObject* burst = StripObject(scene, "Win Burst", frame, {520, 520});
    auto* burstRing = burst->AddComponent<Engine::Image>();
    burstRing->sprite = Theme::Ring();
    burstRing->color = Theme::kCoin;
    burst->AddComponent<WinBurst>()->ring = burstRing;

    GameObject* strip = StripObject(scene, "Strip", frame, {0, 0});
    auto* animator = strip->AddComponent<ListAnimator>();
    animator->animCurves = SpinCurves();
    GameObject* chunks = StripObject(scene, "Chunks", strip, {0, 0});
    GameObject* sliceTemplate = BuildSliceTemplate(scene, root, config->pointSprite);

    GameObject* pointer = StripObject(scene, "Pointer", frame, {90, 90});
    // Sits at 4.6 + 0.9 = 5.5 units. The arrow sprite points right, and -90 degrees turns it down
    // to the strip.
    PlaceInStrip(pointer, {0, kPinRowUnits + 0.9f});
    pointer->transform()->SetLocalEulerAngles({0, 0, -90});
    auto* arrow = pointer->AddComponent<Engine::Image>();
    arrow->sprite = config->CurrentTheme().arrowSprite;
    arrow->color = Theme::kCoin;
    ui->arrowSpriteRend.emplace_back(arrow);
    // Hangs on the frame and not on the strip, so it stays put while the pins pass. Its box spans
    // 4.0 to 5.2 units in height, across the pin row. At 0.2 wide it meets a pin of radius 0.45
    // within about 0.55 of its centre, and with pins 7.5 apart that is one at a time.
    GameObject* tip = StripObject(scene, "Tip", frame, {0, 0});
    PlaceInStrip(tip, {0, kPinRowUnits});
    auto* tipBox = tip->AddComponent<Engine::BoxCollider2D>();
    tipBox->SetSize({0.2f, 1.2f});
    tipBox->SetIsTrigger(true);
    tip->AddComponent<SpinPointer>();

    auto* scroller = frame->AddComponent<SpinScroller>();
    scroller->listAnim = animator;
    scroller->chunksParent = chunks->transform();
    scroller->chunkSliceTemplate = sliceTemplate;
    scroller->particleAnim = burst;
    scroller->unitXSize = kSliceUnits;
    // With several clips named Tick the last one wins; with none, the field is left as it was.
    for (const auto& clip : EffectClips())
        if (clip->name == "Tick") scroller->pointHitSound = clip;

    // Top: back, the title, spins with their change label, coins.
    Engine::Button* back = Theme::MakeButton(scene, root, "Back", "", Theme::ButtonStyle::Round, {0, 1}, {40, -30}, {120, 120}, Icon::ArrowLeft);
    ui->backImg = back->GetComponent<Engine::Image>();
    GameObject* title = Theme::UiObject(scene, "Title", root);
    Rect(title)->AnchorAt({0.5f, 1}, {0, -90}, {800, 100});
    Theme::AddLabel(title, "PRIZE WHEEL", Theme::kScoreSize, true);
    // Pill writes to a plain Text pointer, so a local takes the label before it goes into
    // UIManager's field.
    Engine::Text* spinsLabel = nullptr;
    GameObject* spins = Pill(scene, root, "Spins", {0, 1}, {250, -40}, {330, 100}, Icon::Replay, spinsLabel);
    ui->spinsText = spinsLabel;
    GameObject* change = Theme::UiObject(scene, "Change", spins);
    Rect(change)->AnchorAt({1, 0.5f}, {90, 0}, {140, 80});
    ui->animTextCost = Theme::AddLabel(change, "", Theme::kLabelSize, true, Theme::kPositive);
    ui->_animCost = change;
    change->SetActive(false);
    Engine::Text* coinsLabel = nullptr;
    Pill(scene, root, "Coins", {1, 1}, {-40, -40}, {380, 100}, Icon::Coin, coinsLabel);
    ui->coinsText = coinsLabel;

    // Bottom: the spin (paid or free, one place), the video, the countdown.
    Engine::Button* paid = Theme::MakeButton(scene, root, "Spin", "Spin", Theme::ButtonStyle::Primary, {0.5f, 0}, {0, 200}, {440, 140}, Icon::Play);
    ui->spinBtnPaid = paid;
    ui->spinBtnImg = paid->GetComponent<Engine::Image>();
    // Relies on the button having a child named "Label"; without one the cost text is null.
    ui->spinCostText = paid->transform()->Find("Label") ? paid->transform()->Find("Label")->GetComponent<Engine::Text>() : nullptr;
    Engine::Button* freeSpin = Theme::MakeButton(scene, root, "FreeSpin", "Free Spin", Theme::ButtonStyle::Coin, {0.5f, 0}, {0, 200}, {440, 140}, Icon::Play);
    ui->spinBtnFree = freeSpin;
    Engine::Button* video = Theme::MakeButton(scene, root, "WatchVideo", "+2 Spins", Theme::ButtonStyle::Secondary, {0.5f, 0}, {520, 200}, {400, 120}, Icon::Video);
    video->gameObject()->AddComponent<WatchVideoSpinWheel>();
    video->interactable = false;
    ui->rewardedAdButton = video;
    ui->addMoreImg = video->GetComponent<Engine::Image>();
    GameObject* timer = Theme::UiObject(scene, "Free Spin Timer", root);
    Rect(timer)->AnchorAt({0.5f, 0}, {0, 75}, {700, 60});
    auto* countdown = timer->AddComponent<SpinTurnTimer>();
    countdown->timerText = Theme::AddLabel(timer, "", Theme::kBodySize, false, Theme::kSecondary);
    ui->spinTimer = countdown;

    // The handler holds a reference instead of the bare pointer, so a tap after the manager is
    // gone does nothing.
    Engine::Ref<UIManager> manager(ui);
    back->onClick += [manager] {
        if (manager) manager->OnClickBack();
    };
    // Has to stay last: any earlier, the scroller and UIManager would wake with fields unset. The
    // slice template and the change label stay hidden, as they were switched off in their own
    // right.
    root->SetActive(true);
}

}  // namespace Korvane

/*
 * Toasts live in one list, oldest first, and a toast's index is its slot on screen. Spawn appends
 * one and slides it in, Update ages them all, Leave starts the slide out, and DestroyData drops
 * the toast and closes the gap. The tweens only move the views; the ages in the list decide when a
 * toast goes, so toasts run their course without a canvas too. Spawn and DestroyData keep
 * notificationsCount equal to the list's size.
 */
#include "game/hud/notifications_controller.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

void NotificationsController::Awake() {
    instance = this;
    zeroTo100Subscription = CarController::OnZeroTo100.Listen([this](float seconds) {
        // Awake makes the newest controller the instance; an older one still listening stays
        // silent, so a run gives one toast.
        if (Instance() == this)
            Spawn("Zero to 100 in <color=#00FFFF>" + Engine::Format(seconds, "0.0") + "</color> seconds!", false, 3.0f);
    });
    // From creation on, so the saves of the profile's start-up are heard too.
    saveFailedSubscription = UserData::SaveFailed.Listen([this](const std::string& reason) { ShowSaveFailed(reason); });
}

void NotificationsController::Start() {
    sceneChangedSubscription = Engine::SceneManager::activeSceneChanged().Listen([this](Engine::Scene*, Engine::Scene*) {
        // Everything is sent out first and a standing save failure shown after, which calls its
        // toast back if it was just sent away. The other way round it would leave with the rest.
        // Leave erases nothing, so the loop may call it.
        for (Toast& toast : notifications)
            if (!toast.leaving) Leave(toast, true);
        // Progress still unsaved is not news the next screen may drop.
        if (!UserData::LastSaveError().empty()) ShowSaveFailed(UserData::LastSaveError());
    });
}

// Several saves in a row fail alike (start-up saves a few times): one toast, shown anew, says it.
void NotificationsController::ShowSaveFailed(const std::string& reason) {
    const std::string message = SaveFailedMessage(reason);
    constexpr float kSeconds = 6.0f;
    for (size_t i = 0; i < notifications.size(); ++i) {
        Toast& toast = notifications[i];
        // The whole text is the key: a failure with another reason gets a toast of its own.
        if (toast.message != message) continue;
        toast.time = kSeconds;
        if (toast.leaving) {
            // Called back on its way out: it returns to its slot and stays its time again.
            toast.leaving = false;
            // Counted as already in, so Update sends it out at 0.5 + 6 = 6.5, six seconds from now
            // with the slide back included.
            toast.age = kSlideTime;
            SlideTo(toast, SlotHeight(static_cast<int>(i)), kSlideTime, false);
        } else {
            // A toast at age 4 goes back to 0.5 and stays its full time again; one still sliding
            // in at 0.2 keeps its age and its running slide.
            toast.age = std::min(toast.age, kSlideTime);
        }
        return;
    }
    Spawn(message, true, kSeconds);
}

void NotificationsController::Spawn(const std::string& message, bool invertColors, float time) {
    Engine::Log::Message("Notification: " + message);
    Toast toast;
    toast.message = message;
    toast.invertColors = invertColors;
    toast.time = time;
    Engine::RectTransform* parent = canvas.Get();
    Engine::GameObject* original = basicNotification.Get();
    if (parent && original) {
        Engine::GameObject* view = Engine::Instantiate(original, parent->transform());
        view->SetActive(true);
        if (auto* text = view->GetComponentInChildren<Engine::Text>(true)) text->text = message;
        if (auto* button = view->GetComponentInChildren<Engine::Button>(true))
            button->onClick.Subscribe([self = Engine::Ref<NotificationsController>(this), target = Engine::Ref<Engine::GameObject>(view)] {
                if (NotificationsController* toasts = self.Get()) toasts->RemoveNotification(target.Get());
            });
        if (invertColors) InvertTheme(view);
        toast.view = view->GetComponent<Engine::RectTransform>();
        // Starts above the anchor so that the first slide comes down; x stays as the template has
        // it.
        if (Engine::RectTransform* rt = toast.view.Get()) rt->anchoredPosition = {rt->anchoredPosition.x, kHiddenHeight};
    }
    notifications.push_back(toast);
    // Slides the copy in the list, not the local one. The count before the increment is the new
    // toast's index: as the third toast, with offset 0 and spacing 20, it goes to -50 - 70 * 2 =
    // -190.
    SlideTo(notifications.back(), SlotHeight(notificationsCount), kSlideTime, false);
    ++notificationsCount;
}

void NotificationsController::SlideTo(Toast& toast, float height, float duration, bool easeIn) {
    Engine::RectTransform* rt = toast.view.Get();
    if (!rt) return;
    // An earlier slide still running would pull the same view towards its old height.
    Engine::Tweens::Kill(rt);
    Engine::UiTweens::AnchorPos(rt, {rt->anchoredPosition.x, height}, duration)
        .SetEase(easeIn ? Engine::Ease::InCubic : Engine::Ease::InOutCubic)
        .SetUpdate(true);
}

void NotificationsController::RemoveNotification(Engine::GameObject* view) {
    if (!view) return;
    for (Toast& toast : notifications)
        if (toast.view.Get() && toast.view.Get()->gameObject() == view) {
            if (!toast.leaving) Leave(toast, true);
            return;
        }
}

// A tap or a scene change slides it out ease-in-out; its own time running out, ease-in.
void NotificationsController::Leave(Toast& toast, bool easeInOut) {
    toast.leaving = true;
    // From here the age measures the slide out. Left at 3.5, say, it would already pass Update's
    // check for removal and the toast would vanish without sliding.
    toast.age = 0.0f;
    SlideTo(toast, kHiddenHeight, kSlideTime, !easeInOut);
}

// A toast is dropped once: only from the list, so whichever of its timer and a tap comes second finds it gone.
void NotificationsController::DestroyData(size_t index) {
    if (index >= notifications.size()) return;
    // Taken before the erase, after which the index means the next toast or none.
    Engine::RectTransform* view = notifications[index].view.Get();
    notifications.erase(notifications.begin() + static_cast<std::ptrdiff_t>(index));
    --notificationsCount;
    // Toasts below the gap move up a slot, for example from -190 to -120. Leaving ones are passed
    // over, or they would be pulled back into view.
    for (size_t k = 0; k < notifications.size(); ++k)
        if (!notifications[k].leaving) SlideTo(notifications[k], SlotHeight(static_cast<int>(k)), kCloseUpTime, false);
    if (view) Engine::Object::Destroy(view->gameObject());
}

void NotificationsController::InvertTheme(Engine::GameObject* view) {
    if (!view) return;
    auto invert = [](Engine::Color c) { return Engine::Color{1.0f - c.r, 1.0f - c.g, 1.0f - c.b, 1.0f}; };
    for (Engine::Image* image : view->GetComponentsInChildren<Engine::Image>(true)) image->color = invert(image->color);
    for (Engine::Text* text : view->GetComponentsInChildren<Engine::Text>(true)) text->color = invert(text->color);
}

void NotificationsController::Update() {
    const float dt = Engine::Time::unscaledDeltaTime();
    for (Toast& toast : notifications) {
        toast.age += dt;
        // A three-second toast starts to leave at age 3.5, as the slide in is not counted in its
        // time.
        if (!toast.leaving && toast.age >= kSlideTime + toast.time) Leave(toast, false);
    }
    // Runs backwards because DestroyData erases at i and shifts only the toasts after it, which
    // have been checked already.
    for (size_t i = notifications.size(); i-- > 0;)
        if (notifications[i].leaving && notifications[i].age >= kSlideTime) DestroyData(i);
}

}  // namespace Korvane

/*
 * Keeps the video button in step with RewardedVideo::ready, which FixedUpdate polls, and keeps its
 * own time stamp under a separate key.
 */
#include "game/prizewheel/watch_video_spin_wheel.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/prizewheel/ui_manager.h"

namespace Spinvale {

void WatchVideoSpinWheel::OnEnable() {
    const WallTime now = WallClock::Now();
    // Nothing waits on this stamp, so a bad or future one is simply replaced by now.
    std::optional<WallTime> stored = ReadStoredTime(TIMER_KEY, now);
    timeStamp = stored && *stored <= now ? *stored : now;
}

void WatchVideoSpinWheel::FixedUpdate() {
    if (!RewardedVideo::ready) return;
    if (auto* button = GetComponent<Engine::Button>()) button->interactable = RewardedVideo::ready();
}

// Called by UIManager after a finished video. The button goes off at once, but the next
// FixedUpdate switches it back on if another video is ready.
void WatchVideoSpinWheel::Reset() {
    rewarded = true;
    if (auto* button = GetComponent<Engine::Button>()) button->interactable = false;
}

void WatchVideoSpinWheel::ActivateFreeSpin() {
    if (UIManager* ui = UIManager::Instance()) ui->ActivateWatchVideo();
}

void WatchVideoSpinWheel::OnApplicationPause(bool paused) {
    if (paused) StoreTime(TIMER_KEY, timeStamp);
}

}  // namespace Spinvale

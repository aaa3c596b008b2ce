/*
 * Counts down to the next free spin from a stored time stamp and tells UIManager when it may be
 * taken. OnEnable loads the stamp, Update recomputes the remaining time from the wall clock, and
 * ActivateFreeSpin switches this object off until UIManager calls BeginWait and turns it on again.
 */
#include "game/prizewheel/spin_turn_timer.h"

#include <cstdlib>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/graphic.h"
#include "game/prizewheel/ui_manager.h"

namespace Spinvale {

namespace {
// Pads the digits without the sign, so -5 at width 2 gives "-05".
std::string Digits(long long value, int width) {
    std::string digits = std::to_string(std::llabs(value));
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}
}  // namespace

std::string FreeSpinCountdownText(std::chrono::milliseconds remaining) {
    // Integer division drops the part below a second: 5,025,000 ms gives "Next Free Spin:
    // 1:23:45".
    const long long ms = remaining.count();
    return "Next Free Spin: " + Digits(ms / 3600000 % 24, 1) + ":" + Digits(ms / 60000 % 60, 2) + ":" + Digits(ms / 1000 % 60, 2);
}

void SpinTurnTimer::BeginWait() {
    timeStamp = WallClock::Now();
    overdue = false;
    StoreTime(TIMER_KEY, timeStamp);
}

// A missing key yields now, so the first wait starts here and is stored below. Unreadable text
// yields nothing, which sets overdue and lets the first Update offer the spin.
void SpinTurnTimer::OnEnable() {
    const WallTime now = WallClock::Now();
    std::optional<WallTime> stored = ReadStoredTime(TIMER_KEY, now);
    overdue = !stored;
    timeStamp = stored.value_or(now);
    if (timeStamp > now) {
        Engine::Log::Warning("The free spin's time stamp lies in the future (the clock was set back); the wait starts again now");
        BeginWait();
    } else if (!Engine::Settings().HasKey(TIMER_KEY)) {
        StoreTime(TIMER_KEY, timeStamp);
    }
}

void SpinTurnTimer::Update() {
    try {
        if (overdue) {
            ActivateFreeSpin();
            return;
        }
        const WallTime now = WallClock::Now();
        remainingTime = nextFreeTurn - std::chrono::duration_cast<std::chrono::milliseconds>(now - timeStamp);
        if (timerText) timerText->text = FreeSpinCountdownText(remainingTime);
        const double totalMinutes = static_cast<double>(remainingTime.count()) / 60000.0;
        if (totalMinutes <= 0 && remainingTime.count() / 1000 % 60 == 0) ActivateFreeSpin();
    } catch (const std::exception& error) {
        // An error while counting ends the wait, so it cannot hold the free spin back.
        Engine::Log::Warning(error.what());
        ActivateFreeSpin();
    }
}

void SpinTurnTimer::ActivateFreeSpin() {
    // The stamp is kept: until the free spin is taken, a screen opened later offers it again at once.
    overdue = false;
    if (UIManager* ui = UIManager::Instance()) ui->ActivateFreeSpin();
    gameObject()->SetActive(false);
}

void SpinTurnTimer::OnApplicationPause(bool paused) {
    if (paused) StoreTime(TIMER_KEY, timeStamp);
}

}  // namespace Spinvale

// The player profile while the game runs: funds, owned cars, records, unlocks and settings.
// Loaded once ("data.json" plus the settings store) and written whole whenever something in it changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/profile/save_state.h"
#include "game/shared/game_types.h"

namespace Korvane {

// Keys of the settings store used by the game.
namespace SettingsKeys {
inline constexpr const char* kMusicOn = "d9e6f0de-be62-4b9e-94bd-2e34eec59a81";
inline constexpr const char* kSoundsOn = "ae536984-a89c-4abb-b29e-af19c39f47f6";
inline constexpr const char* kGfxQuality = "c6ec5de4-e915-44b3-8b5e-996e27db67c4";
inline constexpr const char* kPostProcessingOn = "344280f6-c460-4002-9fc9-8961320d27cb";
inline constexpr const char* kShowroomIndex = "3e3ac86e-e9ed-42b3-8291-bab97d9546dd";
inline constexpr const char* kFreeRoamingRecord = "FreeRoamingModeRecord";
inline constexpr const char* kNormalRecord = "NormalModeRecord";
inline constexpr const char* kTimeAttackRecord = "TimeAttackModeRecord";
inline constexpr const char* kIsTutorialDone = "IsTutorialDone";
inline constexpr const char* kSpinCount = "SPIN_COUNT";
inline constexpr const char* kCoinsCount = "COINS_COUNT";
inline constexpr const char* kTimerKey = "TIMER_KEY";
inline constexpr const char* kWatchVideoTimerKey = "WATCH_VIDEO_TIMER_KEY";
inline constexpr const char* kGhostCarOn = "GhostCarOn";
inline constexpr const char* kFrameRate = "FrameRate";
}  // namespace SettingsKeys

// The settings a setter of UserData changes.
enum class UserSetting { MusicOn, SoundsOn, GfxQuality, PostProcessing, Steering, AutoChangeGears, FrameRate };

// The frame rates a player can choose: the start-up's 30, 60, and the display's own with vsync.
inline constexpr int kFrameRateDisplay = -1;
inline constexpr std::array<int, 3> kFrameRateChoices{30, 60, kFrameRateDisplay};

// Larger than any profile the game writes by far; beyond it the file is refused, not read.
inline constexpr size_t kMaxSaveFileBytes = 1 << 20;

class UserData {
public:
    // Raised after a setting changed and was stored; the music player and the race controls follow it.
    static inline Engine::Event<UserSetting> OnSettingChanged;

    static void Initialize();
    // A file whose content does not parse is kept aside (Engine::KeepAside) and the record holds what could be
    // read. A file that cannot be read at all (no permission, I/O error, not a regular file, too large) is left
    // in place, the profile starts new and saving is blocked for the run, so the file is never replaced.
    static void ReadLocalSaveState();
    // False when the file could not be written (the reason is logged, in LastSaveError and raised by
    // SaveFailed); the profile in memory is kept either way and the next save writes all of it.
    static bool SaveState();
    static const std::string& LastSaveError() { return lastSaveError; }
    // Raised with the reason whenever the profile or the settings store could not be saved.
    static inline Engine::Event<const std::string&> SaveFailed;
    // At exit: saves again what an earlier save could not write, and flushes the settings store. False, with
    // the reason, when progress is still unsaved.
    static bool SaveBeforeExit(std::string& error);
    // PersistentDataPath() + "/data.json".
    static std::string SaveFilePath();

    static bool MusicOn();
    static void SetMusicOn(bool value);
    static bool SoundsOn();
    static void SetSoundsOn(bool value);
    // A level 0 to 5 the player chose, or kAutoQuality: the game picks one (Engine::AutoQualitySession).
    static constexpr int kAutoQuality = -1;
    static int GfxQuality();
    static void SetGfxQuality(int value);
    static SteeringType Steering();
    static void SetSteering(SteeringType value);
    static bool AutoChangeGears();
    static void SetAutoChangeGears(bool value);
    static bool PostProcessingOn();
    static void SetPostProcessingOn(bool value);
    // One of kFrameRateChoices; anything else is logged and read as 30.
    static int FrameRate();
    static void SetFrameRate(int value);
    // Hands the chosen rate to the application where the game sets its frame rate; 30 until the profile
    // is read.
    static void ApplyFrameRate();
    static int64_t Funds();
    // Every assignment saves, even of the value already held.
    static void SetFunds(int64_t value);
    // Adds a payout (or a negative price) to the balance, stopping at the limits of the 64-bit balance
    // rather than wrapping round, and saves.
    static void AddFunds(int64_t amount);
    static int64_t LastFunds() { return lastFunds; }
    static void SetLastFunds(int64_t value) { lastFunds = value; }

    // The live list; callers add records to it directly.
    static std::vector<std::shared_ptr<UserCarData>>& UserCarDatas();
    // The first record whose id equals carId exactly, or null.
    static std::shared_ptr<UserCarData> FindCarData(const std::string& carId);

    static inline std::array<int, 3> Records{0, 0, 0};
    static inline std::shared_ptr<std::vector<int>> RoadsUnlocked = std::make_shared<std::vector<int>>(4, 0);
    static inline std::vector<int> SpinCarsUnlocked;

    static bool IsInitialized() { return initialized; }
    static const Korvane::SaveState& CurrentSaveState() { return saveState; }
    // Forgets everything in memory so the next access loads again (tests, a fresh start).
    static void ResetForTests();

private:
    static inline Korvane::SaveState saveState;
    static inline bool initialized = false;
    static inline bool musicOn = false, soundsOn = false, autoChangeGears = false, postProcessingOn = false;
    static inline int gfxQuality = 0;
    // Held at the start-up's rate, so a profile that keeps it writes nothing.
    static inline int frameRate = kFrameRateChoices[0];
    static inline SteeringType steering = SteeringType::Buttons;
    static inline int64_t funds = 0;
    static inline int64_t lastFunds = 0;
    // Set when the file could not be read, or could not be moved aside: writing would destroy it.
    static inline bool writeBlocked = false;
    static inline std::string writeBlockedReason;
    static inline std::string lastSaveError;

    static void KeepUnreadableFileAside(const std::string& path, const std::string& reason);
    static bool ReadStoredBool(const char* key, const char* defaultText);
    static bool SaveSettings();
    static SteeringType SteeringFromRecord(int stored);
};

}  // namespace Korvane

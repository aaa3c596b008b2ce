/*
 * Keeps the player's profile in static members and stores it in two places: cars, funds, steering,
 * gears and unlocks in data.json through SaveState, the other settings and the records in the
 * settings store. The first getter call runs Initialize, which reads both and pushes the values
 * through the setters. A setter for a setting updates memory first, then the store or file, and
 * raises OnSettingChanged last, so listeners see the new value. A save file that was refused, or
 * was damaged and could not be moved aside, blocks writing, and saves then only report failure.
 */
#include "game/profile/user_data.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/camera/camera.h"
#include "engine/camera/post_process_layer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/auto_quality.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/profile/save_file.h"
#include "game/profile/settings_values.h"

namespace Korvane {
namespace {

constexpr int64_t kStartingFunds = 6000;
constexpr size_t kRoadCount = 4;

// Older or hand-edited files may hold another number of roads; the game indexes exactly four.
std::shared_ptr<std::vector<int>> RoadsFromRecord(const std::shared_ptr<std::vector<int>>& stored) {
    if (!stored) return std::make_shared<std::vector<int>>(kRoadCount, 0);
    // Returns the stored list itself, so the record and UserData::RoadsUnlocked share one object.
    if (stored->size() == kRoadCount) return stored;
    Engine::Log::Warning("UserData: RoadsUnlocked in the save file holds " + std::to_string(stored->size()) +
                         " entries; reading it as four");
    auto roads = std::make_shared<std::vector<int>>(kRoadCount, 0);
    // Two stored entries 1, 1 become 1, 1, 0, 0; of six, the first four remain.
    for (size_t i = 0; i < kRoadCount && i < stored->size(); ++i) (*roads)[i] = (*stored)[i];
    return roads;
}

}  // namespace

std::string UserData::SaveFilePath() { return Engine::PersistentDataPath() + "/data.json"; }

void UserData::Initialize() {
    // Set before anything is loaded: a listener that calls a getter from within the setters below
    // would otherwise start Initialize again, and ApplyFrameRate would use the default rate.
    initialized = true;
    ReadLocalSaveState();

    // Before any setting is applied: the steering and gear setters save, and every save writes the records.
    auto& store = Engine::Settings();
    Records[0] = store.GetInt(SettingsKeys::kFreeRoamingRecord, SettingsDefaults::kRecord);
    Records[1] = store.GetInt(SettingsKeys::kNormalRecord, SettingsDefaults::kRecord);
    Records[2] = store.GetInt(SettingsKeys::kTimeAttackRecord, SettingsDefaults::kRecord);

    // Must precede the first save, since SaveState puts this list into the record and would
    // replace the one just read.
    RoadsUnlocked = RoadsFromRecord(saveState.RoadsUnlocked);
    SpinCarsUnlocked = saveState.SpinCarsUnlocked ? *saveState.SpinCarsUnlocked : std::vector<int>{};

    SetMusicOn(ReadStoredBool(SettingsKeys::kMusicOn, SettingsDefaults::kMusicOn));
    SetSoundsOn(ReadStoredBool(SettingsKeys::kSoundsOn, SettingsDefaults::kSoundsOn));
    SetGfxQuality(store.GetInt(SettingsKeys::kGfxQuality, SettingsDefaults::kGfxQuality));
    SetPostProcessingOn(ReadStoredBool(SettingsKeys::kPostProcessingOn, SettingsDefaults::kPostProcessingOn));
    SetFrameRate(store.GetInt(SettingsKeys::kFrameRate, SettingsDefaults::kFrameRate));

    SetSteering(SteeringFromRecord(saveState.steering));
    SetAutoChangeGears(saveState.autoGears);

    // The reader let only valid funds into the record.
    SetFunds(DecodeFunds(saveState.funds).value_or(0));
    // Only a profile without cars gets the starting money; a player who owns a car and has spent
    // everything stays at 0.
    if (saveState.carData.empty() && funds <= 0) SetFunds(kStartingFunds);
}

void UserData::ReadLocalSaveState() {
    // Written with the namespace because inside this class the plain name means the SaveState
    // method.
    saveState = Korvane::SaveState{};
    writeBlocked = false;
    writeBlockedReason.clear();
    const std::string path = SaveFilePath();
    Engine::RemoveStaleTemporaries(path);

    std::string text, error;
    switch (Engine::ReadSmallFile(path, kMaxSaveFileBytes, text, &error)) {
        case Engine::ReadOutcome::Missing: return;
        case Engine::ReadOutcome::Refused:
            // Not damage: the file may be whole and hold everything the player has.
            writeBlocked = true;
            writeBlockedReason = error + "; the file is left as it is";
            Engine::Log::Error("UserData: " + error +
                               "; the file is left as it is, the profile starts new and will not be saved this run");
            return;
        case Engine::ReadOutcome::Read: break;
    }
    Korvane::SaveState parsed;
    // The damaged file is moved before any save can overwrite it; the setters in Initialize save
    // soon after this returns.
    if (!ParseSaveState(text, parsed, error)) KeepUnreadableFileAside(path, error);
    saveState = std::move(parsed);
}

SteeringType UserData::SteeringFromRecord(int stored) {
    if (stored == static_cast<int>(SteeringType::Buttons) || stored == static_cast<int>(SteeringType::Tilt))
        return static_cast<SteeringType>(stored);
    const int fallback = Korvane::SaveState{}.steering;
    Engine::Log::Warning("UserData: steering in the save file is " + std::to_string(stored) +
                         ", which is no steering type; using " + std::to_string(fallback));
    // Corrected here as well, because SetSteering returns early when the fallback is already
    // current, and the bad number would be saved again.
    saveState.steering = fallback;
    return static_cast<SteeringType>(fallback);
}

void UserData::KeepUnreadableFileAside(const std::string& path, const std::string& reason) {
    std::string moveError;
    const std::string kept = Engine::KeepAside(path, &moveError);
    // An empty name means that moving failed. Blocking the writes keeps the original from being
    // overwritten.
    if (kept.empty()) {
        writeBlocked = true;
        writeBlockedReason = path + " could not be read (" + reason + ") nor moved aside (" + moveError + ")";
        Engine::Log::Error("UserData: " + path + " could not be read (" + reason + ") nor moved aside (" + moveError +
                           "); it is left as it is and the profile will not be saved this run");
        return;
    }
    Engine::Log::Error("UserData: " + path + " could not be read (" + reason + "); it was kept as " + kept +
                       " and the profile starts from what could be read");
}

bool UserData::SaveState() {
    saveState.lastSaveTime = std::chrono::system_clock::now();
    // Stops at the maximum: a count that wrapped would read as fewer saves than before.
    if (saveState.saveCount < std::numeric_limits<int>::max()) saveState.saveCount += 1;
    saveState.RoadsUnlocked = RoadsUnlocked;
    if (!SpinCarsUnlocked.empty()) saveState.SpinCarsUnlocked = std::make_shared<std::vector<int>>(SpinCarsUnlocked);
    const std::string text = SerializeSaveState(saveState);

    auto& store = Engine::Settings();
    // Records travel in the settings store, not in the file. They are set there even when writing
    // is blocked, but nothing here calls the store's Save; SaveSettings does.
    store.SetInt(SettingsKeys::kFreeRoamingRecord, Records[0]);
    store.SetInt(SettingsKeys::kNormalRecord, Records[1]);
    store.SetInt(SettingsKeys::kTimeAttackRecord, Records[2]);

    // In a blocked run no write is tried, and the reason found at load is what gets reported.
    std::string error = writeBlockedReason;
    if (!writeBlocked && Engine::WriteFileAtomic(SaveFilePath(), text, &error)) {
        lastSaveError.clear();
        return true;
    }
    lastSaveError = error;
    // The blocked case was logged once while loading, so only the event repeats with each save.
    if (!writeBlocked)
        Engine::Log::Error("UserData: the profile could not be saved (" + error +
                           "); it stays in memory and the next save writes all of it");
    SaveFailed.Raise(error);
    return false;
}

bool UserData::SaveSettings() {
    auto& store = Engine::Settings();
    if (store.Save()) return true;
    SaveFailed.Raise(store.LastSaveError());
    return false;
}

bool UserData::SaveBeforeExit(std::string& error) {
    // Tries the file again only if the last attempt failed. It goes first because SaveState sets
    // the records in the store that SaveSettings then writes.
    if (!lastSaveError.empty()) SaveState();
    const bool settingsSaved = SaveSettings();
    error = lastSaveError;
    if (!settingsSaved) error += (error.empty() ? "" : "; ") + Engine::Settings().LastSaveError();
    return error.empty();
}

bool UserData::ReadStoredBool(const char* key, const char* defaultText) {
    const std::string text = Engine::Settings().GetString(key, defaultText);
    if (auto value = ParseSettingsBool(text)) return *value;
    Engine::Log::Warning(std::string("UserData: the setting ") + key + " holds \"" + text +
                         "\", not True or False; using " + defaultText);
    // defaultText must itself be a valid boolean; with a stored "yes" and a default of "true" the
    // result is true.
    return ParseSettingsBool(defaultText).value_or(false);
}

// Loads the profile on first use, like the other getters here; later calls only return the field.
bool UserData::MusicOn() {
    if (!initialized) Initialize();
    return musicOn;
}

void UserData::SetMusicOn(bool value) {
    if (value == musicOn) return;
    musicOn = value;
    Engine::Settings().SetString(SettingsKeys::kMusicOn, FormatSettingsBool(value));
    SaveSettings();
    OnSettingChanged.Raise(UserSetting::MusicOn);
}

bool UserData::SoundsOn() {
    if (!initialized) Initialize();
    return soundsOn;
}

void UserData::SetSoundsOn(bool value) {
    if (value == soundsOn) return;
    soundsOn = value;
    Engine::Settings().SetString(SettingsKeys::kSoundsOn, FormatSettingsBool(value));
    SaveSettings();
    OnSettingChanged.Raise(UserSetting::SoundsOn);
}

int UserData::GfxQuality() {
    if (!initialized) Initialize();
    return gfxQuality;
}

void UserData::SetGfxQuality(int value) {
    if (value == gfxQuality) return;
    gfxQuality = value;
    Engine::Settings().SetInt(SettingsKeys::kGfxQuality, value);
    SaveSettings();
    // Automatic quality is switched on or off before a fixed level is set; in automatic mode no
    // level is set here, as the value only marks the mode.
    Engine::AutoQualitySession::SetEnabled(value == kAutoQuality);
    if (value != kAutoQuality) Engine::Application::SetQualityLevel(value, true);
    OnSettingChanged.Raise(UserSetting::GfxQuality);
}

int UserData::FrameRate() {
    if (!initialized) Initialize();
    return frameRate;
}

void UserData::SetFrameRate(int value) {
    if (std::find(kFrameRateChoices.begin(), kFrameRateChoices.end(), value) == kFrameRateChoices.end()) {
        Engine::Log::Error("Settings: frame rate " + std::to_string(value) + " is not 30, 60 or -1 (the display's); using 30");
        // Replaced before the comparison below, so 45 at a current rate of 30 changes nothing.
        value = SettingsDefaults::kFrameRate;
    }
    if (value == frameRate) return;
    frameRate = value;
    Engine::Settings().SetInt(SettingsKeys::kFrameRate, value);
    SaveSettings();
    ApplyFrameRate();
    OnSettingChanged.Raise(UserSetting::FrameRate);
}

void UserData::ApplyFrameRate() {
    // Before the profile is read the game runs at the start-up's rate; reading it here would load it early.
    const int rate = initialized ? frameRate : SettingsDefaults::kFrameRate;
    // 60 gives vsync 0 and target 60; the display's rate gives vsync 1 and target -1.
    Engine::Application::SetVSyncCount(rate == kFrameRateDisplay ? 1 : 0);
    Engine::Application::SetTargetFrameRate(rate == kFrameRateDisplay ? -1 : rate);
}

bool UserData::PostProcessingOn() {
    if (!initialized) Initialize();
    return postProcessingOn;
}

void UserData::SetPostProcessingOn(bool value) {
    if (value == postProcessingOn) return;
    postProcessingOn = value;
    Engine::Settings().SetString(SettingsKeys::kPostProcessingOn, FormatSettingsBool(value));
    SaveSettings();
    if (auto* camera = Engine::Camera::main())
        if (auto* layer = camera->GetComponent<Engine::PostProcessLayer>()) layer->SetEnabled(value);
    OnSettingChanged.Raise(UserSetting::PostProcessing);
}

SteeringType UserData::Steering() {
    if (!initialized) Initialize();
    return steering;
}

void UserData::SetSteering(SteeringType value) {
    if (value == steering) return;
    steering = value;
    // The record holds its own copy, which is what SaveState writes, so it must change before the
    // call.
    saveState.steering = static_cast<int>(value);
    SaveState();
    OnSettingChanged.Raise(UserSetting::Steering);
}

bool UserData::AutoChangeGears() {
    if (!initialized) Initialize();
    return autoChangeGears;
}

void UserData::SetAutoChangeGears(bool value) {
    if (value == autoChangeGears) return;
    autoChangeGears = value;
    saveState.autoGears = value;
    SaveState();
    OnSettingChanged.Raise(UserSetting::AutoChangeGears);
}

int64_t UserData::Funds() {
    if (!initialized) Initialize();
    return funds;
}

void UserData::SetFunds(int64_t value) {
    // There is no early return here, so lastFunds is the balance before the latest call, even if
    // nothing changed, and a save follows each time.
    lastFunds = funds;
    funds = value;
    saveState.funds = EncodeFunds(value);
    SaveState();
}

void UserData::AddFunds(int64_t amount) {
    int64_t sum = 0;
    // Funds() loads the profile if needed. Overflow needs both operands to have the same sign, so
    // the sign of amount tells which limit to stop at.
    if (__builtin_add_overflow(Funds(), amount, &sum))
        sum = amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    SetFunds(sum);
}

std::vector<std::shared_ptr<UserCarData>>& UserData::UserCarDatas() {
    if (!initialized) Initialize();
    return saveState.carData;
}

// The first car with this id wins, null entries are passed over, and null is returned when none
// matches.
std::shared_ptr<UserCarData> UserData::FindCarData(const std::string& carId) {
    for (const auto& car : UserCarDatas())
        if (car && car->id == carId) return car;
    return nullptr;
}

// Leaves the file and the settings store as they are, so the next getter call loads them again.
// The values set here matter because the early returns in the setters compare with them.
void UserData::ResetForTests() {
    saveState = Korvane::SaveState{};
    initialized = false;
    musicOn = soundsOn = autoChangeGears = postProcessingOn = false;
    gfxQuality = 0;
    Engine::AutoQualitySession::SetEnabled(false);
    frameRate = kFrameRateChoices[0];
    steering = SteeringType::Buttons;
    funds = lastFunds = 0;
    Records = {0, 0, 0};
    RoadsUnlocked = std::make_shared<std::vector<int>>(4, 0);
    SpinCarsUnlocked.clear();
    writeBlocked = false;
    writeBlockedReason.clear();
    lastSaveError.clear();
}

}  // namespace Korvane

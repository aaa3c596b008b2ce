/*
 * Plays a recorded race again on a scratch data folder and compares its figures with the recorded
 * ones. Open reads the file and refuses a replay from another build; PrepareProfile then sets the
 * profile to its state at the start of that race. Launch, after a successful Open, starts the race
 * directly, and Check gives the verdict. Watch does the whole sequence inside the running game,
 * and EndWatch gives the verdict and returns to the player's own profile. The data folder has to
 * point at the scratch folder before PrepareProfile runs, because the profile's setters save.
 */
#include "game/replay/replay_playback.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/app/run_report.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/devtools/race_recorder.h"
#include "game/profile/game_modes_extensions.h"
#include "game/flow/loading_controller.h"
#include "game/flow/race_exits.h"
#include "game/flow/race_launcher.h"
#include "game/garage/cars_collection.h"
#include "game/profile/user_data.h"
#include "game/replay/build_id.h"
#include "game/shared/replay_channel.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_store.h"
#include "game/scoring/tutorial_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

// The playback's own data folder, removed when the process ends.
struct ScratchFolder {
    std::string path;
    ~ScratchFolder() {
        std::error_code ec;
        // RestoreProfile clears the path after removing the folder itself, so there may be nothing
        // left to do. The error code keeps a failed removal from throwing out of the destructor.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
ScratchFolder scratch;

bool MakeScratchFolder(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "korvane-replay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern has to be writable and holds the real
    // folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a scratch folder for the replay in " + pattern;
        return false;
    }
    scratch.path = pattern;
    return true;
}

std::string Describe(const ReplayFigures& f) {
    char text[200];
    // The casts make the arguments fit %lld wherever int64_t is a different type from long long;
    // snprintf cuts the text at the buffer's size.
    std::snprintf(text, sizeof text, "score %lld, distance %.3f, crashes %d, coins %lld, close calls %d, frames %lld",
                  static_cast<long long>(f.score), static_cast<double>(f.distance), f.crashes,
                  static_cast<long long>(f.earnedFunds), f.closeCalls, static_cast<long long>(f.frames));
    return text;
}

}  // namespace

// Looks the car up first, so a replay whose car is unknown fails before anything in the profile
// has changed.
bool ReplayPlayback::PrepareProfile(const Replay& r, std::string& error) {
    CarsCollection* catalogue = CarsCollection::Instance();
    int index = -1;
    if (catalogue) {
        const auto& cars = catalogue->Collection();
        for (size_t i = 0; i < cars.size(); ++i)
            if (const CarController* car = cars[i].Get(); car && car->Stats() && car->Stats()->id == r.car.id)
                index = static_cast<int>(i);
    }
    if (index < 0) {
        error = "the replay's car '" + r.car.id + "' is not in this game's catalogue";
        return false;
    }
    Engine::Settings().SetInt(SettingsKeys::kShowroomIndex, index);
    Engine::Settings().SetInt(TutorialController::IsTutorialDoneKey, r.tutorialDone ? 1 : 0);
    UserData::SetSteering(r.steering);
    UserData::SetAutoChangeGears(r.autoGears);
    UserData::SetFunds(r.startFunds);
    GameModesExtensions::SetRecord(r.mode, r.startRecord);

    auto& owned = UserData::UserCarDatas();
    // Removes each record of this car, so that afterwards the profile holds either the recorded
    // state alone or, for a car not owned in the race, none.
    std::erase_if(owned, [&](const auto& data) { return data && data->id == r.car.id; });
    if (r.car.owned) {
        auto data = std::make_shared<UserCarData>(r.car.id);
        // The levels are told apart by position only, so this order has to match the one they were
        // recorded in.
        data->EngineUpgradeLevel = r.car.upgradeLevels[0];
        data->AccelerationUpgradeLevel = r.car.upgradeLevels[1];
        data->TopSpeedUpgradeLevel = r.car.upgradeLevels[2];
        data->HandlingUpgradeLevel = r.car.upgradeLevels[3];
        data->BrakingPowerUpgradeLevel = r.car.upgradeLevels[4];
        data->BuyedTuningIds = r.car.tunings;
        data->CurrentPaintTuning = r.car.paint;
        data->CurrentWheels = r.car.wheels;
        owned.push_back(std::move(data));
    }
    return true;
}

bool ReplayPlayback::Open(const std::string& path, std::string& error) {
    // Counts as failed from the outset; Launch and Watch clear it once the race is on its way, so
    // an early return needs no handling of its own.
    failed = true;
    std::string why;
    if (!ReplayStore::Read(path, replay, why)) {
        error = "replay " + path + " cannot be played: " + why;
        return false;
    }
    if (replay.buildId != BuildId()) {
        error = "replay " + path + " was recorded by another build of the game (" + replay.buildId + ", this is " +
                std::string(BuildId()) + ") and would not play out the same";
        return false;
    }
    if (!MakeScratchFolder(error)) return false;
    // From here on the profile is saved into the scratch folder and not into the player's.
    Engine::SetPersistentDataPath(scratch.path);
    file = path;
    active = true;
    return true;
}

bool ReplayPlayback::Launch(std::string& error, const std::function<bool(std::string& error)>& beforeCar) {
    // beforeCar runs only after the profile has been prepared, so it can still change what the
    // replay has set; a false from either reaches LaunchRace as the result of prepare.
    const auto prepare = [&beforeCar](std::string& e) { return PrepareProfile(replay, e) && (!beforeCar || beforeCar(e)); };
    if (!LaunchRace(replay.mode, replay.road, error, prepare)) {
        active = false;
        error = "replay " + file + " cannot be played: " + error;
        return false;
    }
    failed = false;
    return true;
}

// The channel is handed a pointer to the frames, so replay must stay unchanged while they play.
// Watch refuses to start another one while active is set.
void ReplayPlayback::BeginRace() { ReplayChannel::StartPlaying(&replay.frames); }

bool ReplayPlayback::Watch(const std::string& path, std::string& error, const std::function<void()>& beforeCar) {
    if (active) {
        error = "a replay is already playing";
        return false;
    }
    // Remembered before Open points the data folder elsewhere.
    const std::string home = Engine::PersistentDataPath();
    // The player's profile stays as it was: saved now, the replay plays on a copy of it in a scratch folder,
    // and the profile is read again from its own folder at the end.
    UserData::SaveState();
    Engine::Settings().Save();
    if (!Open(path, error)) {
        Engine::SetPersistentDataPath(home);
        // Open has left failed set; a replay that could not be opened from within the game is not
        // to count as a failed run.
        active = failed = false;
        return false;
    }
    homePath = home;
    std::error_code ec;
    // A file that cannot be copied, such as one the player does not have yet, is passed over
    // without stopping the replay.
    for (const char* name : {"/data.json", "/settings.json"})
        std::filesystem::copy_file(home + name, scratch.path + name, std::filesystem::copy_options::overwrite_existing, ec);
    // Has to come before PrepareProfile, whose settings would otherwise go to the player's own
    // store.
    Engine::UseSettingsFile(scratch.path + "/settings.json");
    watching = true;
    std::string why;
    if (!PrepareProfile(replay, why)) {
        error = "replay " + path + " cannot be played: " + why;
        RestoreProfile();
        return false;
    }
    if (beforeCar) beforeCar();
    CarController* car = MakeRaceCar(why);
    if (!car) {
        error = "replay " + path + " cannot be played: " + why;
        RestoreProfile();
        return false;
    }
    // The garage's showroom car would be taken for the race's.
    for (CarController* shown : Engine::FindObjectsOfType<CarController>(true))
        if (shown != car && !shown->transform()->parent()) Engine::Object::Destroy(shown->gameObject());
    // The car and the race are both chosen before the load, so they are ready when the game scene
    // is built.
    HoldCarForRace(car);
    SelectRace(replay.mode, replay.road);
    failed = false;
    checked = false;
    LoadingController::Load(ScenesId::Game);
    return true;
}

void ReplayPlayback::EndWatch() {
    if (!watching) return;
    // Asked first, because the answer depends on the channel, which is stopped below, and on
    // active, which RestoreProfile clears.
    const bool playedOut = Finished();
    if (playedOut) {
        auto* recorder = RaceRecorder::Instance();
        const ReplayFigures played = recorder ? RaceFigures(*recorder) : ReplayFigures{};
        if (played == replay.figures)
            Engine::Log::Message("Replay: played out as recorded: " + Describe(played));
        else
            Engine::Log::Error("Replay: played out differently from its recording: recorded " + Describe(replay.figures) +
                               "; played " + Describe(played));
    }
    ReplayChannel::Stop();
    ReleaseCarForRace();
    LeaveRaceForGarage();
    RestoreProfile();
}

void ReplayPlayback::RestoreProfile() {
    watching = active = failed = false;
    // The memory is emptied and both paths are set back before Initialize, which would otherwise
    // load the scratch copy as the player's profile.
    UserData::ResetForTests();
    Engine::SetPersistentDataPath(homePath);
    Engine::UseSettingsFile(homePath + "/settings.json");
    UserData::Initialize();
    std::error_code ec;
    // Removed only now that neither the data folder nor the settings store points into it.
    std::filesystem::remove_all(scratch.path, ec);
    scratch.path.clear();
}

bool ReplayPlayback::Finished() { return active && ReplayChannel::Finished(); }

// Gives its verdict once. After a refused Open or Launch active is false, so this returns at once
// and failed keeps the true that Open gave it.
void ReplayPlayback::Check() {
    // A replay watched inside the game says at its end how it played out.
    if (!active || watching || checked) return;
    checked = true;
    Engine::RunReport::Set("seed", replay.seed);
    // A window closed early has not played the race out: no verdict.
    if (!Finished()) return;
    auto* recorder = RaceRecorder::Instance();
    // Without a recorder the played figures are all defaults, which do not match those of a race
    // that scored or covered any distance.
    const ReplayFigures played = recorder ? RaceFigures(*recorder) : ReplayFigures{};
    if (played == replay.figures) return;
    failed = true;
    std::fprintf(stderr, "korvane-drive: the replay played out differently from its recording\n  recorded: %s\n  played:   %s\n",
                 Describe(replay.figures).c_str(), Describe(played).c_str());
}

}  // namespace Korvane

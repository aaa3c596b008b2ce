#include "engine/app/runner.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/app/dev_panel.h"
#include "engine/app/frame_pacing.h"
#include "engine/app/frame_profiler.h"
#include "engine/app/frame_timing.h"
#include "engine/app/launch_clock.h"
#include "engine/app/run_report.h"
#include "engine/app/stats_overlay.h"
#include "engine/app/script.h"
#include "engine/input/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/audio/audio_device.h"
#include "engine/render/auto_quality.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_pass.h"

namespace Engine {
namespace {

// A headless run whose game time stands still (a frozen game waiting for a player) still ends:
// 600 s of its virtual clock past the game time it was asked for.
constexpr double kHeadlessSafetySeconds = 600.0;

Script script;
bool scripted = false;
FrameTiming frameTiming;
StatsOverlay statsOverlay;

bool ReachedEnd(const CommandLine& cl, const GameHooks& hooks) {
    if (Application::quitRequested()) return true;
    if (cl.seconds && Time::timeAsDouble() >= *cl.seconds - 1e-9) return true;
    // A script that still has commands carries the run on past its game over.
    if (hooks.finished && hooks.finished() && !(scripted && !script.Finished())) return true;
    return false;
}

// Real seconds of window frames that ran no game frame: the script's clock runs on through them.
double idleSeconds = 0.0;
// Launch to the first frame on screen, for the report of a windowed run.
double firstFrameMs = -1.0;

void StepFrame(const GameHooks& hooks, double dt) {
    if (hooks.frameStep) dt = hooks.frameStep(dt);
    if (scripted) script.Update(Time::realtimeAsDouble() + idleSeconds);
    Runtime::Step(dt);
    AudioDevice::Update(dt);
}

// False, with the reason, when what the player has could not be saved.
bool FinishRun(const CommandLine& cl, const GameHooks& hooks, std::string& error) {
    // What the game stores on pause must survive quitting.
    Runtime::BroadcastApplicationPause(true);
    Runtime::BroadcastApplicationQuit();
    bool saved = Settings().Save();
    if (!saved) error = "the settings could not be saved: " + Settings().LastSaveError();
    if (std::string gameError; hooks.save && !hooks.save(gameError)) {
        error = gameError;
        saved = false;
    }

    RunReport::Set("seed", cl.seed);
    // Sums of 1/30 s frames drift in the last bits; the report speaks in microseconds.
    RunReport::Set("gameSeconds", std::round(Time::timeAsDouble() * 1e6) / 1e6);
    RunReport::Set("frames", Time::frameCount());
    RunReport::Set("physicsSteps", Time::physicsStepCount());
    if (hooks.report) hooks.report();
    // Wall-clock figures only where there is a window: headless reports stay the same run to run.
    if (!cl.headless) frameTiming.Report();
    if (!cl.headless && firstFrameMs >= 0.0) RunReport::Set("firstFrameMs", std::round(firstFrameMs * 10.0) / 10.0);
    RunReport::Set("errors", Log::Errors());
    return saved;
}

void RunHeadless(const CommandLine& cl, const GameHooks& hooks) {
    const double dt = 1.0 / cl.fps;
    while (!ReachedEnd(cl, hooks)) {
        StepFrame(hooks, dt);
        // A replay ends with its recorded frames, however long the race was.
        if (cl.replayFile.empty() && Time::realtimeAsDouble() >= cl.seconds.value_or(0.0) + kHeadlessSafetySeconds) {
            Log::Warning("Headless run stopped: 600 s of real time passed beyond the game time asked for");
            break;
        }
    }
}

// The software rasteriser allocates and frees buffers of a few hundred kilobytes on every draw; above
// glibc's default threshold each is a fresh mapping, faulted in page by page and unmapped again. Kept in
// the heap they are reused.
void KeepDrawBuffersInTheHeap() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

bool RunWindowed(const CommandLine& cl, const GameHooks& hooks, std::string& error) {
    KeepDrawBuffersInTheHeap();
    if (!Window::Open(hooks.windowTitle, cl.windowWidth, cl.windowHeight, error)) return false;
    Renderer::Install();
    Renderer::AddPass(RenderPassSlot::ScreenUi, MakeUiPass());
    WindowEvents events;
    events.quit = [] { Application::Quit(); };
    events.pause = [](bool paused) { Runtime::BroadcastApplicationPause(paused); };
    script.screenshot = [](const std::string& file, std::string& error) { return Window::SaveScreenshot(file, error); };
    using Clock = std::chrono::steady_clock;
    FrameProfiler& profile = FrameProfiler::Window();
    profile = {};
    frameTiming = {};
    statsOverlay = {};
    idleSeconds = 0.0;
    firstFrameMs = -1.0;
    bool vsyncOn = false;
    bool warming = true;
    auto last = Clock::now();
    while (!ReachedEnd(cl, hooks)) {
        Window::PumpEvents(events);
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        profile.BeginFrame(now);
        const int frames = hooks.framesThisTick ? hooks.framesThisTick(dt) : 1;
        for (int i = 0; i < frames; ++i) {
            StepFrame(hooks, dt);
            profile.AddStep(Runtime::lastFixedStepsMilliseconds(), Renderer::lastFrame().renderMilliseconds);
        }
        if (frames <= 0) {
            idleSeconds += dt;
            if (scripted) script.Update(Time::realtimeAsDouble() + idleSeconds);
            Runtime::Redraw([&] {
                if (hooks.idleFrame) hooks.idleFrame(dt);
            });
            profile.AddStep(0.0, Renderer::lastFrame().renderMilliseconds);
        }
        profile.EndSteps(Clock::now());
        DevPanel::Draw();
        // Reading the picture back waits for the rasteriser, as presenting does.
        profile.BeginPresent(Clock::now());
        if (!cl.screenshotFile.empty() && cl.seconds && Time::timeAsDouble() >= *cl.seconds - 1e-9) {
            std::string shotError;
            if (!Window::SaveScreenshot(cl.screenshotFile, shotError)) Log::Error(shotError);
        }
        Window::Present();
        if (firstFrameMs < 0.0) {
            firstFrameMs = LaunchClock::Milliseconds();
            Log::Message("First frame shown " + std::to_string(std::lround(firstFrameMs)) + " ms after launch");
            // The first frame does not wait for the sound device; it mixed only that frame's few microseconds.
            AudioDevice::Open(false);
        }
        const RenderStats stats = Renderer::lastFrame();
        profile.EndFrame(Clock::now(), stats);
        // One program per frame while the start scene shows, so no later screen stops to compile one.
        if (warming) warming = Renderer::WarmNextProgram();
        frameTiming.Add(profile.last(), stats);
        AutoQualitySession::ObserveFrame(profile.last().frameMs());
        if (Input::GetKeyDown(KeyCode::F3)) statsOverlay.Toggle();
        if (Input::GetKeyDown(KeyCode::F1)) DevPanel::Toggle();
        if (statsOverlay.Visible()) statsOverlay.Show(profile);
        // Read every frame: the settings screen changes the rate while the game runs.
        const FramePace pace = ChooseFramePace(cl.maxFps, cl.uncapped, Application::targetFrameRate(),
                                               Application::vSyncCount(), Window::RefreshRate());
        if (pace.vsync != vsyncOn) {
            Window::SetVSync(pace.vsync);
            vsyncOn = pace.vsync;
        }
        if (pace.seconds <= 0.0) continue;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pace.seconds)));
    }
    RunReport::Set("quality", Application::qualityLevel());
    return true;
}

}  // namespace

int RunMain(int argc, const char* const* argv, const GameHooks& hooks) {
    const char* name = hooks.programName.c_str();
    SetDataFolderName(hooks.programName);
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(argc, argv, cl, error) || (hooks.validate && !hooks.validate(cl, error))) {
        std::fprintf(stderr, "%s: %s\n%s\n", name, error.c_str(), UsageText(hooks.programName).c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s\n", UsageText(hooks.programName).c_str());
        return 0;
    }
    Log::SetLevel(cl.logLevel);
    Application::SetHeadless(cl.headless);
    if (!cl.dataDir.empty()) SetPersistentDataPath(cl.dataDir);
    Random::Global().Seed(cl.seed);
    RunReport::Clear();

    Runtime::SetInputHook([] {
        Input::BeginFrame();
        EventSystem::Process();
    });
    scripted = !cl.scriptFile.empty();
    if (scripted && !script.Load(cl.scriptFile, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 2;
    }
    auto gameStatus = [&] { return hooks.failureStatus ? hooks.failureStatus() : 0; };
    if (hooks.start && !hooks.start(cl, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        Runtime::Shutdown();
        return gameStatus() != 0 ? gameStatus() : 1;
    }
    bool ok = true;
    if (cl.headless) {
        AudioDevice::Open(true);
        RunHeadless(cl, hooks);
    } else {
        ok = RunWindowed(cl, hooks, error);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        Runtime::Shutdown();
        AudioDevice::Close();
        return 1;
    }
    int status = 0;
    if (!FinishRun(cl, hooks, error)) {
        std::fprintf(stderr, "%s: progress could not be saved: %s\n", name, error.c_str());
        status = 1;
    }
    if (hooks.finish && !hooks.finish(error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        status = 1;
    }
    if (scripted && script.Failures() > 0) {
        std::fprintf(stderr, "%s: %d script check(s) failed\n", name, script.Failures());
        status = 1;
    }
    if (!cl.reportFile.empty() && !RunReport::Write(cl.reportFile, error)) {
        std::fprintf(stderr, "%s: could not write the report: %s\n", name, error.c_str());
        status = 1;
    }
    if (gameStatus() != 0) status = gameStatus();
    Runtime::Shutdown();
    AudioDevice::Close();
    DevPanel::Shutdown();
    if (Window::IsOpen()) Window::Close();
    return status;
}

}  // namespace Engine

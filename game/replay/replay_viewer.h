// Watching a replay in a window: a playback bar (pause, x0.25 to x4, the camera) with its keys (space,
// + and -, C), and the free cameras. The race runs the recorded frames with their recorded steps whatever
// the bar says: pausing and speed only set how many of them each window frame runs, and the cameras only
// where the picture is drawn from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/replay/replay_cameras.h"
#include "game/replay/replay_clock.h"

namespace Korvane {

class ReplayViewer final : public Engine::Behaviour {
    ENGINE_COMPONENT(ReplayViewer)
public:
    ReplayViewer() = default;
    ReplayViewer(const ReplayViewer& other) : Behaviour(other) {}

    static ReplayViewer* Instance() { return instance.Get(); }

    // The window's frame hooks: how many recorded frames a window frame runs (one without a viewer), and
    // the bar's work in a window frame that runs none.
    static int FramesThisTick(double realDt);
    static void IdleFrame(double realDt);

    // Plays the replay file in this window: its race loaded through the loader on a copy of the profile,
    // with the bar and the cameras, and at its end (or Back, or Esc) the garage again with the player's own
    // profile. False, with the reason, when the file cannot be played.
    static bool Watch(const std::string& path, std::string& error);
    // Whether a replay opened by Watch is playing.
    static bool Watching();
    // Leaves the replay: back to the garage from a watch, the end of the run for --replay.
    void Back();

    ReplayClock& Clock() { return clock; }
    ReplayCamera Camera() const { return camera; }
    void SetCamera(ReplayCamera value);
    void NextCamera();
    OrbitView& Orbit() { return orbit; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnOriginShifted(Engine::Vector3 delta) override;

private:
    static inline Engine::Ref<ReplayViewer> instance;

    void BackAtEnd();
    void BuildBar();
    void HandleKeys();
    void PlaceView();
    void RefreshBar();

    ReplayClock clock;
    ReplayCamera camera = ReplayCamera::Chase;
    OrbitView orbit;
    TracksideView trackside;
    Engine::Ref<Engine::GameObject> bar;
    Engine::Ref<Engine::Button> pauseButton;
    std::vector<Engine::Ref<Engine::Button>> speedButtons;
    std::vector<Engine::Ref<Engine::Button>> cameraButtons;
};

}  // namespace Korvane

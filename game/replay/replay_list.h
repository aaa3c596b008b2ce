// The stored replays as a panel of rows, each with a Watch button, for a screen to host (the garage).
#pragma once

#include <string>

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Korvane {

// Fills `parent` with "ReplayList": a scrolling column of the kept races, newest first, then the best runs,
// each row ("ReplayList/Viewport/Content/<file name>") with what the race scored and a "WatchButton" that
// plays it in this window (ReplayViewer::Watch). With nothing kept, one line says so.
Engine::GameObject* BuildReplayList(Engine::Scene& scene, Engine::GameObject* parent, const std::string& dataFolder);

}  // namespace Korvane

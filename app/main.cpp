#include "engine/app/launch_clock.h"
#include "engine/app/runner.h"
#include "game/scenes/game_start.h"

int main(int argc, char** argv) {
    Engine::LaunchClock::Start();
    Engine::GameHooks hooks = Korvane::MakeGameHooks();
    // The name the usage line, the messages and the data folder go by.
    hooks.programName = "korvane-drive";
    hooks.windowTitle = "Korvane Drive";
    return Engine::RunMain(argc, argv, hooks);
}

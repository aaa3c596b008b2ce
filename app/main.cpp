#include "engine/app/runner.h"
#include "game/scenes/game_start.h"

int main(int argc, char** argv) { return Engine::RunMain(argc, argv, Korvane::MakeGameHooks()); }

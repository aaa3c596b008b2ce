// The developer panel's contents: the tuning fields, the live traffic and steering figures, the draw
// statistics and the cheats. Shown over any scene of a windowed run with F1.
#pragma once

namespace Korvane {

// Gives the panel its contents; the tuning controller is made, kept across scenes, when it is first shown.
void InstallDebugPanel();

// The garage's coins cheat.
void AddDeveloperCoins();

}  // namespace Korvane

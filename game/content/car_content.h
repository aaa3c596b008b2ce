// The player's cars from designer data: assets/cars.json (cars), tunings.json (paints and wheel sets),
// materials.json (body materials) and curves.json (the drive model's curves).
#pragma once

namespace Engine {
class GameObject;
}

namespace Korvane {

// Registers "Materials Collection/<name>" materials, "Tunings/<TuningId>" tuning items, "Wheel Models/<TuningId> LQ"
// and "... HQ" wheel templates and a "Cars Collection/<car name>" template per car, and the remote cars. Registering again replaces them.
// Bad data is logged with what to fix; the cars that can be built still are.
void BuildCarContent();

// Where the remote asset service's cars are registered ("Remote Cars/<car name>", from assets/remote/cars.json).
inline constexpr const char* kRemoteCarsFolder = "Remote Cars/";

// The holder of the drive curves (from curves.json), made in the scene being built. It keeps itself across
// scene loads, so make it in the first scene.
Engine::GameObject* CreateMonoStaticData();

}  // namespace Korvane

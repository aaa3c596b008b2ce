// A floating origin: the world is moved back towards (0, 0, 0) so that coordinates stay small and keep
// their float precision however far a run goes.
#pragma once

#include "engine/core/event.h"
#include "engine/math/vector.h"

namespace Engine::WorldOrigin {

// Moves every object of every loaded scene, the persistent one included, by delta, then tells every
// component through OnOriginShifted and then the Shifted() listeners. An object moves when the move brings
// it nearer the origin (its children follow); otherwise its children are moved by the same rule, so a
// container at the origin keeps its children's local coordinates small. Delta should point back towards
// the origin from where the action is (the player's car). Rigid
// bodies are re-placed at the next physics sync with their velocities kept. Call it from Update or
// later in a frame: code inside a physics step may hold positions from before the move.
void Shift(Vector3 delta);

// Where the world's origin now lies in the coordinates of the world before any shift: a position p today
// was p + Total() before the shifts. Kept in doubles, so it stays exact over any distance.
struct Offset {
    double x = 0, y = 0, z = 0;
};
Offset Total();
// A new world (a new race) starts unshifted.
void ResetTotal();

// For engine systems that keep world positions outside any component.
Event<Vector3>& Shifted();

}  // namespace Engine::WorldOrigin

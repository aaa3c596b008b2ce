// Templates drawn in fewer draws: the parts of a template that never move or change on their own are
// merged, one mesh per material, in the template root's space, so a copy moved by its root keeps its batch.
#pragma once

namespace Engine {
class GameObject;
}

namespace Korvane::StaticBatch {

// Merges the mesh parts under `root` that share a material, a shadow setting and a layer. A part is merged
// when it and its parents below `root` are active and carry nothing but a transform, a mesh and its
// renderer, and it is drawn opaque with one material; anything toggled, animated or scripted stays as it
// is, and so do colliders. Merged parts lose their mesh and renderer (a part left empty goes). Returns the
// draws saved.
int Batch(Engine::GameObject* root);

}  // namespace Korvane::StaticBatch

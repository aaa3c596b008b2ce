// The game's title over a road at dusk, painted by code: the start scene and the loading cover share it.
#pragma once

#include <memory>

namespace Engine {
class GameObject;
class RawImage;
class Scene;
class Texture;
}  // namespace Engine

namespace Korvane {

// The painting, made once.
std::shared_ptr<Engine::Texture> DuskRoadTexture();

// "Backdrop" (the painting, stretched over `parent`) and "Title" under `parent`; returns the painting.
Engine::RawImage* BuildTitleBackdrop(Engine::Scene& scene, Engine::GameObject* parent);

}  // namespace Korvane

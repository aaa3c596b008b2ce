// Textures painted by code, kept in the cache folder after they are first painted so later starts read
// them instead of painting again. A file is keyed by the content version, the build and the painter's
// inputs; one that is damaged or stale is painted again and replaced, and a cache folder that cannot be
// written only means painting every time. Headless runs paint: they keep no files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace Korvane {

using TexturePainter = std::function<std::shared_ptr<Engine::Texture>()>;

// `name` names the file; `inputs` is everything besides the code that decides the pixels (sizes, colours).
std::shared_ptr<Engine::Texture> CachedTexture(const std::string& name, std::string_view inputs, const TexturePainter& paint);
// The same in `folder` (tests); an empty folder paints without a cache.
std::shared_ptr<Engine::Texture> CachedTextureIn(const std::string& folder, const std::string& name, std::string_view inputs,
                                                 const TexturePainter& paint);

}  // namespace Korvane

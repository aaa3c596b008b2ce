// What a surface looks like: a colour, an optional texture with offset and scale, and how it is lit.
#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

class Texture;

enum class ShaderKind { Lit, Unlit, Transparent, Emissive };

class Material {
public:
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    Color emission = Color::black();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    float smoothness = 0.3f;
    float metallic = 0.0f;
};

}  // namespace Engine

// Text standing in the world (the countdown above the road, labels over cars), in DejaVu Sans. The text
// lies in the object's xy plane and reads from behind it, as a camera looking along its +z sees it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh final : public Component {
    ENGINE_COMPONENT(TextMesh)
public:
    std::string text;
    // Metres from one line to the next; capitals stand about 0.7 of it.
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Color color = Color::white();
    bool bold = true;
    // Drawn over everything in front of it, as screen labels are.
    bool alwaysOnTop = false;
};

}  // namespace Engine

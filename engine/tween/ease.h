// Easing curves: map a tween's linear progress in [0, 1] to the eased progress.
#pragma once

#include <functional>

namespace Engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

// A custom curve; it should give 0 at 0 and 1 at 1, or the tween will not end on its target.
using EaseFunction = std::function<float(float)>;

// t is clamped to [0, 1]. Every curve gives exactly 0 at 0 and exactly 1 at 1; Back and Elastic
// overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace Engine

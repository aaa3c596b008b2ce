// Designer-tuned curve: cubic Hermite between keys, held flat before the first and after the last.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

struct Keyframe {
    float time = 0, value = 0;
    // Slopes (value per unit time) arriving at and leaving the key.
    float inTangent = 0, outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> initialKeys) { SetKeys(std::move(initialKeys)); }

    // Sorted by time.
    const std::vector<Keyframe>& Keys() const { return keys; }
    // Sorts the keys; keys that share a time make a jump there.
    void SetKeys(std::vector<Keyframe> newKeys);
    int Length() const { return static_cast<int>(keys.size()); }

    // Index of the new key, or -1 (and no change) when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Out-of-range indices are ignored.
    void RemoveKey(int index);

    // 0 for an empty curve.
    float Evaluate(float time) const;

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Accepts {"keys":[{"t":0,"v":0,"in":0,"out":1}, ...]} ("in"/"out" default to 0) or the short
    // form [[t, v], ...] of straight segments. Returns false with a reason in error (if given) and leaves
    // out untouched when the data is malformed.
    [[nodiscard]] static bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string* error = nullptr);
    // Always the long form.
    nlohmann::json ToJson() const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys;
};

}  // namespace Engine

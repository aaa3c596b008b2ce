/*
 * Holds a value over time as keys joined by cubic segments, and converts it from and to JSON.
 * Evaluate searches the keys by time, so SetKeys sorts them and AddKey inserts in place; any other
 * change to keys has to keep that order. FromJson takes either an object with full keys or a short
 * list of points, builds the keys aside and installs them through SetKeys only when all of them
 * parsed. ToJson writes the object form.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

// Equal times are allowed here and stay in the given order, which makes a step: with keys (0, 0),
// (1, 0), (1, 5), (2, 5), Evaluate(1) gives 5.
void AnimationCurve::SetKeys(std::vector<Keyframe> newKeys) {
    std::stable_sort(newKeys.begin(), newKeys.end(), EarlierKey);
    keys = std::move(newKeys);
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierKey);
    if (at != keys.end() && at->time == key.time) return -1;
    // Taken before insert, which may move the storage and leave the iterator dangling.
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys.erase(keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // Written so NaN lands here too, never in the segment search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // upper_bound picks the segment with left.time <= time < right.time, so its length is never zero.
    auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights: at s = 0 only h00 is 1 and at s = 1 only h01 is, the others being 0,
    // so the curve passes through both keys.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are value per unit of time, so dt scales them to the segment. Keys (0, 0) and (2,
    // 4) with tangents of 2 give, at time 1, 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so a single key with the start value is returned.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return EaseInOut(timeStart, value, timeEnd, value);
}

namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A JSON number that is finite as a float.
bool ReadFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

bool ReadLongForm(const nlohmann::json& json, std::vector<Keyframe>& keys, std::string* error) {
    auto list = json.find("keys");
    if (list == json.end() || !list->is_array()) return Fail(error, "curve object needs a \"keys\" array");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& k = (*list)[i];
        std::string where = "curve key " + std::to_string(i) + ": ";
        if (!k.is_object()) return Fail(error, where + "must be an object like {\"t\":0,\"v\":0}");
        Keyframe key;
        auto t = k.find("t"), v = k.find("v");
        if (t == k.end() || !ReadFloat(*t, key.time)) return Fail(error, where + "\"t\" must be a number");
        if (v == k.end() || !ReadFloat(*v, key.value)) return Fail(error, where + "\"v\" must be a number");
        // Tangents are optional and keep Keyframe's defaults when absent. Order and equal times
        // are not checked here; SetKeys sorts later.
        auto in = k.find("in"), out = k.find("out");
        if (in != k.end() && !ReadFloat(*in, key.inTangent)) return Fail(error, where + "\"in\" must be a number");
        if (out != k.end() && !ReadFloat(*out, key.outTangent)) return Fail(error, where + "\"out\" must be a number");
        keys.push_back(key);
    }
    return true;
}

bool ReadShortForm(const nlohmann::json& json, std::vector<Keyframe>& keys, std::string* error) {
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& pair = json[i];
        Keyframe key;
        if (!pair.is_array() || pair.size() != 2 || !ReadFloat(pair[0], key.time) || !ReadFloat(pair[1], key.value)) {
            return Fail(error, "curve point " + std::to_string(i) + ": must be a [time, value] pair of numbers");
        }
        keys.push_back(key);
    }
    // Sorted before the slopes are taken, since each slope joins neighbours in time. Bad points
    // were reported above, while indices still matched the input.
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        float dt = keys[i + 1].time - keys[i].time;
        // Unlike the object form, equal times are refused, as the slope would divide by zero.
        if (dt == 0.0f) return Fail(error, "curve points share the time " + std::to_string(keys[i].time));
        float slope = (keys[i + 1].value - keys[i].value) / dt;
        // Each segment sets the tangents at its two ends, so it is straight: [[0,0],[1,2],[3,2]]
        // has slopes 2 and 0, and the middle key gets 2 going in and 0 going out.
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    // End keys continue their only segment.
    if (keys.size() >= 2) {
        keys.front().inTangent = keys.front().outTangent;
        keys.back().outTangent = keys.back().inTangent;
    }
    return true;
}

}  // namespace

bool AnimationCurve::FromJson(const nlohmann::json& json, AnimationCurve& out, std::string* error) {
    std::vector<Keyframe> keys;
    bool ok;
    if (json.is_object()) {
        ok = ReadLongForm(json, keys, error);
    } else if (json.is_array()) {
        ok = ReadShortForm(json, keys, error);
    } else {
        ok = Fail(error, "a curve is an object with \"keys\" or an array of [time, value] pairs");
    }
    // On failure out keeps its former curve. An empty list succeeds and gives a curve that
    // evaluates to 0.
    if (!ok) return false;
    out.SetKeys(std::move(keys));
    return true;
}

namespace {

// The double nearest the float's shortest decimal form, so 0.1f is written as 0.1, not 0.10000000149011612.
double Tidy(float f) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    double d = 0.0;
    std::from_chars(buffer, end, d);
    return d;
}

}  // namespace

nlohmann::json AnimationCurve::ToJson() const {
    // Made an array explicitly so that a curve without keys is written as [] and not null, which
    // ReadLongForm would refuse.
    nlohmann::json list = nlohmann::json::array();
    for (const Keyframe& k : keys) {
        list.push_back(
            {{"t", Tidy(k.time)}, {"v", Tidy(k.value)}, {"in", Tidy(k.inTangent)}, {"out", Tidy(k.outTangent)}});
    }
    nlohmann::json json;
    json["keys"] = std::move(list);
    return json;
}

}  // namespace Engine

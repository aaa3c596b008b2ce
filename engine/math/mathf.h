// Scalar helpers with the semantics game code was tuned against (angles in degrees).
#pragma once

#include <cmath>
#include <limits>

#include "engine/math/noise.h"
#include "engine/math/vector.h"

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float, not the machine epsilon.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Deg2Rad = kDeg2Rad;
inline constexpr float Rad2Deg = kRad2Deg;

// Unlike std::clamp, a reversed range is not undefined: min wins.
inline constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b, otherwise where value lies between a and b, clamped to [0, 1].
inline constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

inline constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
inline constexpr int Abs(int i) { return i < 0 ? -i : i; }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }
// Zero counts as positive.
inline constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float f) { return std::exp(f); }
inline float Log(float f) { return std::log(f); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }

// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
float Round(float f);
// These saturate at the int range (NaN gives 0) instead of being undefined.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

float MoveTowards(float current, float target, float maxDelta);
// Critically damped spring towards target; velocity is carried between calls by the caller.
// deltaTime has no default because the engine clock is not a math concern; pass Infinity for no speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

// t wrapped by length; rounding can land exactly on length.
float Repeat(float t, float length);
// t bounced between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Equal within a relative tolerance of 1e-6 (and a tiny absolute floor near zero).
bool Approximately(float a, float b);

inline float PerlinNoise(float x, float y) { return Engine::PerlinNoise(x, y); }

}  // namespace Engine::Mathf

// Random picks and lookups over arrays. "Nothing" is an empty optional.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/random.h"

namespace Korvane::ArrayExtensions {

template <class T>
std::optional<T> GetRandomElement(const std::vector<T>* array) {
    if (!array || array->empty()) return std::nullopt;
    return (*array)[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(array->size())))];
}

// Draws again while the pick equals exceptElement; nothing when every element equals it.
template <class T>
std::optional<T> GetRandomElement(const std::vector<T>* array, const std::optional<T>& exceptElement) {
    if (!array || array->empty()) return std::nullopt;
    if (!exceptElement) return GetRandomElement(array);
    bool anyOther = false;
    for (const T& e : *array) anyOther = anyOther || !(e == *exceptElement);
    if (!anyOther) return std::nullopt;
    for (;;) {
        std::optional<T> pick = GetRandomElement(array);
        if (!(*pick == *exceptElement)) return pick;
    }
}

template <class T>
int IndexOf(const std::vector<T>& array, const T& element) {
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] == element) return static_cast<int>(i);
    return -1;
}

}  // namespace Korvane::ArrayExtensions

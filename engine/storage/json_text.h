// Reading JSON text without letting a bad byte take the game down.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Parses text; on any error (syntax, a number beyond a double) out is unchanged and the reason, without the
// library's tag, goes to *error.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error = nullptr);

// Numbers too large for their floating type ("1e400") are valid JSON, but the JSON library stops the whole
// document at the first one; readers that keep every other entry turn such numbers into null first.

// Replaces, outside strings, every number that overflows Float (float or double) with "null" padded by
// spaces to the number's length, so positions in later error messages stay true. Returns how many.
template <class Float>
int NullOutOverflowingNumbers(std::string& text);

extern template int NullOutOverflowingNumbers<float>(std::string& text);
extern template int NullOutOverflowingNumbers<double>(std::string& text);

}  // namespace Engine

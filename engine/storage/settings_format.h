// The text of the settings file: one JSON object of {"type": "int"|"float"|"string", "value": ...} entries.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

using SettingsValue = std::variant<int, float, std::string>;
using SettingsValues = std::map<std::string, SettingsValue>;

// False, with the reason in error, when the text is not a JSON object at all. Otherwise values holds every
// valid entry and badEntries says, per entry left out, what is wrong with it. An int may be written as a
// whole float (2.0); floats beyond their range and numbers beyond a double are bad entries.
bool ParseSettingsText(std::string text, SettingsValues& values, std::vector<std::string>& badEntries, std::string& error);

// Compact, keys sorted; NaN and infinities as the strings "nan", "inf", "-inf"; invalid UTF-8 as U+FFFD.
std::string SerializeSettings(const SettingsValues& values);

}  // namespace Engine

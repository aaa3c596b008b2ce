// The JSON object a run writes on exit (--report). Keys are stable: tools and checks read them.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Engine::RunReport {

// Members keep the order in which they were first set.
nlohmann::ordered_json& Data();
template <class T>
void Set(const std::string& key, T&& value) {
    Data()[key] = std::forward<T>(value);
}
void Clear();
// "-" writes to standard output.
[[nodiscard]] bool Write(const std::string& target, std::string& error);

}  // namespace Engine::RunReport

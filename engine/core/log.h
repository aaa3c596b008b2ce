// Engine log: message, warning, error. Errors are kept for the run report.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Message = 0, Warning = 1, Error = 2, None = 3 };

namespace Log {

void Message(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// Lines below this level are not printed (they are still kept when they are errors).
void SetLevel(LogLevel level);
LogLevel Level();
[[nodiscard]] bool ParseLevel(std::string_view name, LogLevel& out);

// Every error line logged since the start (or the last ClearErrors).
const std::vector<std::string>& Errors();
void ClearErrors();

// Tests capture lines here; returns a token for RemoveListener.
using Listener = std::function<void(LogLevel, std::string_view)>;
int AddListener(Listener listener);
void RemoveListener(int token);

}  // namespace Log
}  // namespace Engine

/*
 * Sends each log line through Emit, which keeps errors, hands the line to the listeners and then
 * prints it if its level is high enough. The level, the kept errors and the listeners share one
 * State, built by state() on first use, so logging also works during static initialisation.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace Engine::Log {
namespace {

struct State {
    LogLevel level = LogLevel::Message;
    std::vector<std::string> errors;
    std::map<int, Listener> listeners;
    int nextToken = 1;
};

State& state() {
    static State s;
    return s;
}

void Emit(LogLevel level, std::string_view text) {
    State& s = state();
    if (level == LogLevel::Error) s.errors.emplace_back(text);
    // Listeners run before the level check, in token order, so they also get lines that SetLevel
    // keeps from being printed.
    for (auto& [token, listener] : s.listeners) listener(level, text);
    if (level < s.level) return;
    static const char* const prefix[] = {"", "warning: ", "error: "};
    std::FILE* out = level == LogLevel::Message ? stdout : stderr;
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(out, "%s%.*s\n", prefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
    std::fflush(out);
}

}  // namespace

void Message(std::string_view text) { Emit(LogLevel::Message, text); }
void Warning(std::string_view text) { Emit(LogLevel::Warning, text); }
void Error(std::string_view text) { Emit(LogLevel::Error, text); }

void SetLevel(LogLevel level) { state().level = level; }
LogLevel Level() { return state().level; }

// The match is exact and case-sensitive; on failure out keeps its old value.
bool ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"message", LogLevel::Message}, {"warning", LogLevel::Warning}, {"error", LogLevel::Error}, {"none", LogLevel::None}};
    for (auto& [n, l] : names) {
        if (n == name) {
            out = l;
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& Errors() { return state().errors; }
void ClearErrors() { state().errors.clear(); }

int AddListener(Listener listener) {
    State& s = state();
    int token = s.nextToken++;
    s.listeners.emplace(token, std::move(listener));
    return token;
}

void RemoveListener(int token) { state().listeners.erase(token); }

}  // namespace Engine::Log

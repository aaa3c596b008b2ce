// Whole-file reads and crash-safe writes: a save either lands completely or leaves the old file as it was.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Writes a temporary file beside the target, flushes it to disk and renames it over the target.
// On failure the temporary file is removed, the target is untouched and the reason goes to *error.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Reads the whole file into out. On failure out is left empty and the reason goes to *error.
[[nodiscard]] bool ReadFile(const std::string& path, std::string& out, std::string* error = nullptr);

// Renames a file that could not be parsed to "<path>.corrupt-YYYYMMDD-HHMMSS" (UTC), adding "-2", "-3"...
// when that name is taken; never replaces an existing file. Returns the new path, or "" on failure.
std::string KeepAside(const std::string& path, std::string* error = nullptr);
// The same with the time to stamp into the name given, so tests can make names collide.
std::string KeepAside(const std::string& path, std::time_t when, std::string* error = nullptr);

// Test seam for interrupted saves: asked at the stages "write", "flush" and "rename" of every
// WriteFileAtomic; returning true makes the write fail there. An empty function removes the hook.
using AtomicWriteFailpoint = std::function<bool(std::string_view stage)>;
void SetAtomicWriteFailpoint(AtomicWriteFailpoint failpoint);

}  // namespace Engine

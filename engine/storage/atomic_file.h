// Whole-file reads and crash-safe writes: a save either lands completely or leaves the old file as it was.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Writes a temporary file beside the target, flushes it to disk and renames it over the target.
// On failure the temporary file is removed, the target is untouched and the reason goes to *error.
// A symbolic link is written through: its final target is replaced, the link stays.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole regular file of at most kMaxReadFileBytes (designer data, scripts) into out. On failure out
// is left empty and the reason goes to *error: a FIFO does not block and a device is not drained.
inline constexpr size_t kMaxReadFileBytes = 16u << 20;
[[nodiscard]] bool ReadFile(const std::string& path, std::string& out, std::string* error = nullptr);

enum class ReadOutcome {
    Read,
    // Nothing is at the path (a first run).
    Missing,
    // Something is there but was not read: no permission, an I/O error, not a regular file (a FIFO,
    // a device, a folder) or larger than allowed. The file may hold the player's data, so leave it be.
    Refused,
};

// Reads a regular file of at most maxBytes into out; never blocks on a FIFO nor reads a device.
// Unless the outcome is Read, out is empty and the reason, naming the file, goes to *error.
ReadOutcome ReadSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error = nullptr);

// Where a save to path lands: path itself, or the end of its chain of symbolic links (which may not exist
// yet). Empty when the chain loops or is too long.
std::string SaveTarget(const std::string& path);

// Removes the temporaries ("<name>.tmp-PID-N") that interrupted saves to path left beside its save target,
// except those of processes still running. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);
// The same for every file of a folder whose saves are named as they are made (the replays).
int RemoveStaleTemporariesIn(const std::string& folder);

// Renames a file that could not be parsed to "<path>.corrupt-YYYYMMDD-HHMMSS" (UTC), adding "-2", "-3"...
// when that name is taken; never replaces an existing file. A symbolic link stays and its target is moved.
// Returns the new path, or "" on failure.
std::string KeepAside(const std::string& path, std::string* error = nullptr);
// The same with the time to stamp into the name given, so tests can make names collide.
std::string KeepAside(const std::string& path, std::time_t when, std::string* error = nullptr);

// Test seam for interrupted saves: asked at the stages "write", "flush" and "rename" of every
// WriteFileAtomic; returning true makes the write fail there. An empty function removes the hook.
using AtomicWriteFailpoint = std::function<bool(std::string_view stage)>;
void SetAtomicWriteFailpoint(AtomicWriteFailpoint failpoint);

}  // namespace Engine

#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

namespace Engine {
namespace {

std::mutex failpointMutex;
AtomicWriteFailpoint failpoint;
std::atomic<unsigned> tempCounter{0};

bool FailsAt(std::string_view stage) {
    AtomicWriteFailpoint hook;
    {
        std::lock_guard lock(failpointMutex);
        hook = failpoint;
    }
    return hook && hook(stage);
}

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

std::string DirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Without this the rename itself may be lost on power failure even though the data was synced.
bool SyncDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// Fails with EEXIST instead of replacing `to`.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Some file systems lack the flag; checking first leaves only a tiny race, which beats not keeping the file.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void SetAtomicWriteFailpoint(AtomicWriteFailpoint hook) {
    std::lock_guard lock(failpointMutex);
    failpoint = std::move(hook);
}

// Devices and pipes (/dev/null, /dev/stdout, a FIFO) are written in place: renaming over one would
// replace the device with a regular file.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return Fail(error, "could not open " + path + ": " + ErrnoText());
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok || Fail(error, "could not write " + path + ": " + ErrnoText());
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    if (struct stat existing; stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return Fail(error, path + " is a folder");
        return WriteInPlace(path, bytes, error);
    }
    const std::string temp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++tempCounter);
    std::FILE* file = std::fopen(temp.c_str(), "wbx");
    if (!file) return Fail(error, "could not create " + temp + ": " + ErrnoText());

    auto abandon = [&](std::string reason) {
        if (file) std::fclose(file);
        std::remove(temp.c_str());
        return Fail(error, std::move(reason));
    };

    // A player who narrowed the file's permissions keeps them across saves.
    struct stat old;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fileno(file), old.st_mode & 07777);

    if (FailsAt("write")) return abandon("simulated failure while writing " + temp);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return abandon("could not write " + temp + ": " + ErrnoText());

    if (FailsAt("flush")) return abandon("simulated failure while flushing " + temp);
    if (std::fflush(file) != 0 || fsync(fileno(file)) != 0)
        return abandon("could not flush " + temp + ": " + ErrnoText());
    std::FILE* closing = file;
    file = nullptr;
    if (std::fclose(closing) != 0) return abandon("could not close " + temp + ": " + ErrnoText());

    if (FailsAt("rename")) return abandon("simulated failure while renaming " + temp + " to " + path);
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return abandon("could not rename " + temp + " to " + path + ": " + ErrnoText());

    // The new content is in place by now, so this is no reason to report the save as failed.
    if (!SyncDirectory(DirectoryOf(path)))
        Log::Warning("Could not sync the folder of " + path + " (" + ErrnoText() + "); the save may not survive a power cut");
    return true;
}

bool ReadFile(const std::string& path, std::string& out, std::string* error) {
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Fail(error, "could not open " + path + ": " + ErrnoText());
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
    bool failed = std::ferror(file) != 0;
    std::string reason = failed ? "could not read " + path + ": " + ErrnoText() : std::string();
    std::fclose(file);
    if (failed) {
        out.clear();
        return Fail(error, std::move(reason));
    }
    return true;
}

std::string KeepAside(const std::string& path, std::string* error) { return KeepAside(path, std::time(nullptr), error); }

std::string KeepAside(const std::string& path, std::time_t when, std::string* error) {
    std::tm utc{};
    char stamp[32] = "unknown-time";
    if (gmtime_r(&when, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    // A bound keeps a broken file system from spinning here forever.
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(path, candidate)) return candidate;
        if (errno != EEXIST) {
            Fail(error, "could not rename " + path + " to " + candidate + ": " + ErrnoText());
            return {};
        }
    }
    Fail(error, "every name from " + base + " to " + base + "-1000 is taken");
    return {};
}

}  // namespace Engine

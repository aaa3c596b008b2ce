#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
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

// More links than this in a row is a loop, as the kernel's own limit says.
constexpr int kMaxLinkHops = 40;

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// "<name>.tmp-PID-N" for the given name; the PID when it matches.
// An empty name matches the temporaries of any file.
std::optional<pid_t> TemporaryOwner(std::string_view entry, std::string_view name) {
    const std::string prefix = std::string(name) + ".tmp-";
    const size_t at = name.empty() ? entry.rfind(".tmp-") : (entry.starts_with(prefix) ? 0 : std::string_view::npos);
    if (at == std::string_view::npos || (name.empty() && at == 0)) return std::nullopt;
    std::string_view rest = entry.substr(at + prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return std::nullopt;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// PID 0 or below names no single process (kill would signal a whole group).
bool ProcessRuns(pid_t pid) { return pid > 0 && (pid == getpid() || kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

std::string SaveTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current.string();
        std::error_code ec;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) return current.string();
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return {};
}

namespace {

int RemoveStaleTemporariesOf(const std::filesystem::path& dir, const std::string& name) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        auto owner = TemporaryOwner(entry, name);
        if (!owner || ProcessRuns(*owner)) continue;
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (std::remove(it->path().c_str()) == 0) ++removed;
        else Log::Warning("Could not remove the stale temporary file " + it->path().string() + ": " + ErrnoText());
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& path) {
    const std::string target = SaveTarget(path);
    if (target.empty()) return 0;
    return RemoveStaleTemporariesOf(DirectoryOf(target), std::filesystem::path(target).filename().string());
}

int RemoveStaleTemporariesIn(const std::string& folder) { return RemoveStaleTemporariesOf(folder, ""); }

void SetAtomicWriteFailpoint(AtomicWriteFailpoint hook) {
    std::lock_guard lock(failpointMutex);
    failpoint = std::move(hook);
}

// Devices and pipes (/dev/null, /dev/stdout, a FIFO) are written in place: renaming over one would
// replace the device with a regular file.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* error) {
    // Non-blocking, so a FIFO nobody reads fails at once instead of hanging the game.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!file) {
        const std::string reason = "could not open " + path + ": " + ErrnoText();
        if (fd >= 0) close(fd);
        return Fail(error, reason);
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok || Fail(error, "could not write " + path + ": " + ErrnoText());
}

bool WriteFileAtomic(const std::string& linkOrPath, std::string_view bytes, std::string* error) {
    // Renaming over a link would replace it, and the file it points to would stop receiving saves.
    const std::string path = SaveTarget(linkOrPath);
    if (path.empty()) return Fail(error, "could not write " + linkOrPath + ": its symbolic links form a loop");
    if (struct stat existing; stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) return Fail(error, path + " is a folder");
        return WriteInPlace(path, bytes, error);
    }
    // Messages name the file being saved, not this name, which differs at every save.
    const std::string temp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++tempCounter);
    std::FILE* file = std::fopen(temp.c_str(), "wbx");
    if (!file) return Fail(error, "could not create a temporary file beside " + path + ": " + ErrnoText());

    auto abandon = [&](std::string reason) {
        if (file) std::fclose(file);
        std::remove(temp.c_str());
        return Fail(error, std::move(reason));
    };

    // A player who narrowed the file's permissions keeps them across saves.
    struct stat old;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fileno(file), old.st_mode & 07777);

    if (FailsAt("write")) return abandon("simulated failure while writing " + path);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return abandon("could not write " + path + ": " + ErrnoText());

    if (FailsAt("flush")) return abandon("simulated failure while flushing " + path);
    if (std::fflush(file) != 0 || fsync(fileno(file)) != 0)
        return abandon("could not flush " + path + ": " + ErrnoText());
    std::FILE* closing = file;
    file = nullptr;
    if (std::fclose(closing) != 0) return abandon("could not close " + path + ": " + ErrnoText());

    if (FailsAt("rename")) return abandon("simulated failure while renaming the new " + path + " into place");
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return abandon("could not rename the new " + path + " into place: " + ErrnoText());

    // The new content is in place by now, so this is no reason to report the save as failed.
    if (!SyncDirectory(DirectoryOf(path)))
        Log::Warning("Could not sync the folder of " + path + " (" + ErrnoText() + "); the save may not survive a power cut");
    return true;
}

bool ReadFile(const std::string& path, std::string& out, std::string* error) {
    return ReadSmallFile(path, kMaxReadFileBytes, out, error) == ReadOutcome::Read;
}

std::string KeepAside(const std::string& path, std::string* error) { return KeepAside(path, std::time(nullptr), error); }

ReadOutcome ReadSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error) {
    out.clear();
    // Non-blocking, so opening a FIFO returns at once; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            Fail(error, path + " does not exist");
            return ReadOutcome::Missing;
        }
        Fail(error, "could not open " + path + ": " + ErrnoText());
        return ReadOutcome::Refused;
    }
    auto refuse = [&](std::string reason) {
        close(fd);
        out.clear();
        Fail(error, std::move(reason));
        return ReadOutcome::Refused;
    };
    struct stat st;
    if (fstat(fd, &st) != 0) return refuse("could not look at " + path + ": " + ErrnoText());
    if (!S_ISREG(st.st_mode)) return refuse(path + " is " + KindOf(st.st_mode) + ", not a regular file");
    const std::string tooLarge = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return refuse(tooLarge);
    // Room for what the file holds and one byte more, which tells a file that grew while it was read; only
    // such a file makes the buffer grow, up to one byte beyond the limit. (Sized at the limit, every read
    // cleared sixteen megabytes.)
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (true) {
        if (got == out.size()) {
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, out.size() * 2));
        }
        const ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse("could not read " + path + ": " + ErrnoText());
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) return refuse(tooLarge);
    out.resize(got);
    close(fd);
    return ReadOutcome::Read;
}

std::string KeepAside(const std::string& linkOrPath, std::time_t when, std::string* error) {
    // The link is the player's choice of where the file lives; the damaged file beside its target is what goes.
    std::string path = SaveTarget(linkOrPath);
    if (path.empty()) path = linkOrPath;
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

/*
 * Keeps one block of remakeable bytes per file behind a 40-byte header and hands it back only when
 * the header fits what the caller asked for. Writing derives the header from the data and passes
 * both as one buffer to the atomic writer. Reading tests the same fields in turn and copies the
 * data out after the last test passes.
 */
#include "engine/storage/cache_file.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/storage/atomic_file.h"

namespace Engine {
namespace {

constexpr char kMagic[8] = {'K', 'D', 'C', 'A', 'C', 'H', 'E', '1'};
constexpr size_t kMaxCacheFileBytes = 64u << 20;

struct Header {
    char magic[8];
    uint32_t version;
    uint32_t reserved;
    uint64_t key;
    uint64_t size;
    uint64_t checksum;
};
// The struct goes to and from disk as raw bytes, so its layout is the file format: 8 + 4 + 4 + 8 +
// 8 + 8 = 40, without padding.
static_assert(sizeof(Header) == 40);

}  // namespace

uint64_t Fnv1a64(const void* data, size_t bytes, uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Passing an earlier result as `hash` continues it: "b" hashed from the hash of "a" equals
    // "ab" hashed at once.
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

std::string CacheFileStem(std::string_view name, std::string_view fallback) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '-';
    return out.empty() ? std::string(fallback) : out;
}

std::string HexKey(uint64_t key) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right, lowest four bits first: 0x2f gives fourteen zeros, then "2f".
    for (int i = 15; i >= 0; --i, key >>= 4) out[static_cast<size_t>(i)] = digits[key & 15];
    return out;
}

CacheRead ReadCacheFile(const std::string& path, uint32_t version, uint64_t key, std::string& data, std::string* problem) {
    // Emptied first, so every result but Read leaves the caller with no data.
    data.clear();
    std::string bytes, error;
    const ReadOutcome outcome = ReadSmallFile(path, kMaxCacheFileBytes, bytes, &error);
    std::error_code ec;
    // No folder to hold it (a file in the way) is as good as no file.
    if (outcome == ReadOutcome::Missing || !std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec))
        return CacheRead::Missing;
    auto unusable = [&](const std::string& why) {
        if (problem) *problem = why;
        return CacheRead::Unusable;
    };
    if (outcome != ReadOutcome::Read) return unusable(error);
    Header h{};
    if (bytes.size() < sizeof h) return unusable(path + " is too short");
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return unusable(path + " is not a cache file of this game");
    if (h.version != version || h.key != key) return unusable(path + " was made by another version");
    // Cannot wrap below zero, as shorter files were turned away above.
    if (h.size != bytes.size() - sizeof h) return unusable(path + " has the wrong size");
    if (Fnv1a64(bytes.data() + sizeof h, bytes.size() - sizeof h) != h.checksum) return unusable(path + " is damaged");
    data = bytes.substr(sizeof h);
    return CacheRead::Read;
}

bool WriteCacheFile(const std::string& path, uint32_t version, uint64_t key, std::string_view data, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Zeroed so that `reserved` reaches the disk as 0.
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = version;
    h.key = key;
    h.size = data.size();
    h.checksum = Fnv1a64(data.data(), data.size());
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(data);
    return WriteFileAtomic(path, bytes, error);
}

}  // namespace Engine

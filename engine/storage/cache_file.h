// Files of content the game made and can make again (painted textures, rendered sounds), kept in the
// cache folder. A header holds a magic, the content version, the key of the inputs, the size and a
// checksum of the data, so a damaged, cut short or stale file is made again instead of trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr uint64_t kFnvOffset = 1469598103934665603ull;
uint64_t Fnv1a64(const void* data, size_t bytes, uint64_t hash = kFnvOffset);
inline uint64_t Fnv1a64(std::string_view text, uint64_t hash = kFnvOffset) { return Fnv1a64(text.data(), text.size(), hash); }

// A cache file is named "<stem>-<key>.<ext>": the stem is the name in lower case with every other character
// a '-', safe as a path part whatever the name holds (`fallback` for an empty name), the key 16 hex digits.
std::string CacheFileStem(std::string_view name, std::string_view fallback);
std::string HexKey(uint64_t key);

enum class CacheRead { Read, Missing, Unusable };

// The data stored for `version` and `key`. Unusable names in *problem what is wrong with the file.
CacheRead ReadCacheFile(const std::string& path, uint32_t version, uint64_t key, std::string& data, std::string* problem = nullptr);
// Written beside its name and renamed over it; creates the folder. False, with the reason, when it cannot be.
bool WriteCacheFile(const std::string& path, uint32_t version, uint64_t key, std::string_view data, std::string* error = nullptr);

}  // namespace Engine

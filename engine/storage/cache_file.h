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

enum class CacheRead { Read, Missing, Unusable };

// The data stored for `version` and `key`. Unusable names in *problem what is wrong with the file.
CacheRead ReadCacheFile(const std::string& path, uint32_t version, uint64_t key, std::string& data, std::string* problem = nullptr);
// Written beside its name and renamed over it; creates the folder. False, with the reason, when it cannot be.
bool WriteCacheFile(const std::string& path, uint32_t version, uint64_t key, std::string_view data, std::string* error = nullptr);

}  // namespace Engine

#include "game/vehicle/car_stats.h"

#include <cstdio>

#include "engine/core/random.h"

namespace Korvane {

CarStats::CarStats() : id(NewId()) {}

std::string CarStats::NewId() {
    // A generator of its own, so making ids never shifts the seeded global sequence a race depends on.
    static Engine::Random generator(0x4b6f7276616e65ULL);
    const uint64_t high = generator.NextU64();
    const uint64_t low = generator.NextU64();
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0x0FFF),
                  static_cast<unsigned>(0x8000 | ((low >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

}  // namespace Korvane

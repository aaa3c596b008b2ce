// Which layers collide with which. Process-wide, like the project setting it stands for.
#pragma once

#include <cstdint>

namespace Engine::detail {

class LayerMatrix {
public:
    static bool Collide(int a, int b) { return (rows_[a & 31] >> (b & 31)) & 1u; }
    static void SetIgnore(int a, int b, bool ignore);
    static void Reset();
    // Bumped on every change, so the world can re-filter pairs it already has.
    static unsigned version() { return version_; }

private:
    static inline uint32_t rows_[32] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    };
    static inline unsigned version_ = 0;
};

}  // namespace Engine::detail

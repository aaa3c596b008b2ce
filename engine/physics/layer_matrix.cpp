/*
 * Edits the 32 by 32 bit table of layer pairs, writing both halves so it stays symmetric, and
 * bumps a version with each change.
 */
#include "engine/physics/layer_matrix.h"

namespace Engine::detail {

void LayerMatrix::SetIgnore(int a, int b, bool ignore) {
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    } else {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    }
    ++version_;
}

void LayerMatrix::Reset() {
    for (uint32_t& row : rows_) row = ~0u;
    ++version_;
}

}  // namespace Engine::detail

// Physics layers: every scene object has a layer 0..31 (GameObject::layer()); a layer mask
// has bit n set for layer n. Queries take a mask; the world's layer matrix decides which
// layers collide (all of them by default).
#pragma once
#include <cstdint>

namespace eng {

using LayerMask = uint32_t;

inline constexpr int k_layer_count = 32;
inline constexpr LayerMask k_all_layers = 0xFFFFFFFFu;

// The mask of one layer; 0 for a layer outside 0..31.
constexpr LayerMask layer_bit(int layer) { return layer >= 0 && layer < k_layer_count ? (1u << layer) : 0u; }

}  // namespace eng

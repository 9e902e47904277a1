#pragma once
// The level targets and the per-level values that level set-up installs.
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::core {

// An index outside 0 to 3 gives level 1's target.
const Board& levelTarget(std::uint16_t levelIndex);

// Copies all 400 bytes of the target, so the cells outside the square become 0 as well.
void loadTarget(Board& board, std::uint16_t levelIndex);

// An index outside 0 to 3 leaves `installed` unchanged.
void installLevelSpec(LevelSpec& installed, std::uint16_t levelIndex);

} // namespace blockshift::core

#pragma once
// The one move of the puzzle: a whole row or column rotated cyclically by one block (4 cells).
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::core {

// `direction` 1 up, 2 right, 3 down, 4 left; `line` from 0, a column for 1 and 3, a row for 2
// and 4. The board is left unchanged for a direction outside 1 to 4, a level index outside
// 0 to 3 or a line outside the level's square.
void rotateLine(Board& board, std::uint16_t levelIndex, std::uint16_t direction,
                std::uint16_t line);

} // namespace blockshift::core

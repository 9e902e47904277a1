#pragma once
// Random line rotations that turn a target into the puzzle.
#include <cstdint>

#include "core/random.hpp"
#include "data/types.hpp"

namespace blockshift::core {

// Applies `scrambleCount` random moves in place; `tickCount` is the timer tick counter now,
// which cannot change during the scramble since ticks run only at yield points. A level index
// outside 0 to 3 leaves the board and the random source unchanged.
void scrambleBoard(Board& board, std::uint16_t levelIndex, std::uint16_t scrambleCount,
                   RandomSource& random, std::uint16_t tickCount);

} // namespace blockshift::core

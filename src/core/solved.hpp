#pragma once
// The end-of-game test.
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::core {

// Sets `gamePhase` to finished when all 400 bytes equal the level's target, the cells outside
// the square included; on any difference it changes nothing.
void checkSolved(const Board& current, std::uint16_t levelIndex, std::uint16_t& gamePhase);

} // namespace blockshift::core

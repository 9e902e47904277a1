/*
 * Compares whole boards through levelTarget, so an out-of-range index is judged against entry 0.
 */
#include "core/solved.hpp"

#include "core/level_table.hpp"

namespace blockshift::core {

void checkSolved(const Board& current, std::uint16_t levelIndex, std::uint16_t& gamePhase) {
    if (current != levelTarget(levelIndex)) return;
    gamePhase = kFinished;
}

} // namespace blockshift::core

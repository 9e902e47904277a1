#include "core/scrambler.hpp"

#include "core/rotation.hpp"
#include "data/targets.hpp"

namespace blockshift::core {

void scrambleBoard(Board& board, std::uint16_t levelIndex, std::uint16_t scrambleCount,
                   RandomSource& random, std::uint16_t tickCount) {
    if (scrambleCount == 0 || levelIndex >= data::kLevels) return;
    const std::uint16_t n = data::levelBoardSize(levelIndex);
    for (std::uint16_t i = 0; i < scrambleCount; ++i) {
        const std::uint16_t w = nextRandom(random, tickCount);
        const auto direction = static_cast<std::uint16_t>(((w >> 8) & 3) + 1);
        // The low five bits taken modulo N: on 12 and 20 cells the low lines come up more often.
        auto line = static_cast<std::uint16_t>(w & 0x1F);
        while (line >= n) line = static_cast<std::uint16_t>(line - n);
        rotateLine(board, levelIndex, direction, line);
    }
}

} // namespace blockshift::core

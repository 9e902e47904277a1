#include "core/rotation.hpp"

#include <cstddef>

#include "data/targets.hpp"

namespace blockshift::core {

void rotateLine(Board& board, std::uint16_t levelIndex, std::uint16_t direction,
                std::uint16_t line) {
    if (levelIndex >= data::kLevels || direction < 1 || direction > 4) return;
    const std::size_t n = data::levelBoardSize(levelIndex);
    // No caller passes such a line; refusing it keeps every write inside the board.
    if (line >= n) return;

    const bool column = direction == 1 || direction == 3;
    const std::size_t step = column ? data::kBoardStride : 1;
    std::uint8_t* const first = board.data() + (column ? line : line * data::kBoardStride);
    auto cell = [&](std::size_t k) -> std::uint8_t& { return first[k * step]; };

    if (direction == 1 || direction == 4) {
        // The first four cells wrap round to the end; the rest move towards the start.
        const std::uint8_t s0 = cell(0), s1 = cell(1), s2 = cell(2), s3 = cell(3);
        for (std::size_t k = 0; k < n - 4; ++k) cell(k) = cell(k + 4);
        cell(n - 4) = s0;
        cell(n - 3) = s1;
        cell(n - 2) = s2;
        cell(n - 1) = s3;
    } else {
        const std::uint8_t s0 = cell(n - 4), s1 = cell(n - 3), s2 = cell(n - 2), s3 = cell(n - 1);
        for (std::size_t k = n - 1; k >= 4; --k) cell(k) = cell(k - 4);
        cell(0) = s0;
        cell(1) = s1;
        cell(2) = s2;
        cell(3) = s3;
    }
}

} // namespace blockshift::core

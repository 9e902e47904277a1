#pragma once
// The four level targets: N x N squares of 4 x 4-cell blocks of one colour each.
#include <array>
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::data {

constexpr std::size_t kLevels = 4;
constexpr std::size_t kBoardStride = 20;
constexpr std::size_t kBlockCells = 4;

constexpr std::uint16_t levelBoardSize(std::size_t levelIndex) {
    return static_cast<std::uint16_t>(8 + 4 * levelIndex);
}

// Block colours of each level, block rows top to bottom, blocks left to right. The tiles of a
// level's big board view stand in the tile sheet in this same order.
inline constexpr std::array<std::uint8_t, 4> level1Blocks{
    26, 31, //
    24, 20, //
};
inline constexpr std::array<std::uint8_t, 9> level2Blocks{
    26, 25, 31, //
    30, 24, 23, //
    20, 28, 16, //
};
inline constexpr std::array<std::uint8_t, 16> level3Blocks{
    16, 26, 18, 19, //
    20, 21, 22, 23, //
    24, 25, 5,  27, //
    28, 29, 30, 31, //
};
inline constexpr std::array<std::uint8_t, 25> level4Blocks{
    16, 26, 18, 19, 20, //
    21, 22, 23, 24, 25, //
    27, 28, 29, 30, 31, //
    8,  10, 12, 14, 17, //
    6,  7,  4,  5,  3,  //
};

namespace detail {

// Cells outside the N x N square stay 0.
template <std::size_t Blocks>
constexpr Board makeTarget(std::size_t boardSize, const std::array<std::uint8_t, Blocks>& colours) {
    Board b{};
    const std::size_t perRow = boardSize / kBlockCells;
    for (std::size_t r = 0; r < boardSize; ++r)
        for (std::size_t c = 0; c < boardSize; ++c)
            b[r * kBoardStride + c] = colours[(r / kBlockCells) * perRow + c / kBlockCells];
    return b;
}

} // namespace detail

inline constexpr std::array<Board, kLevels> levelTargets{
    detail::makeTarget(levelBoardSize(0), level1Blocks),
    detail::makeTarget(levelBoardSize(1), level2Blocks),
    detail::makeTarget(levelBoardSize(2), level3Blocks),
    detail::makeTarget(levelBoardSize(3), level4Blocks),
};

} // namespace blockshift::data

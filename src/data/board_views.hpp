#pragma once
// Where the two board views put their blocks of 4 x 4 cells. Block (i, j) of a level's view lies
// at (originX + j * blockPitch, originY + i * blockPitch); cell (r, c) of a block lies cellPitch
// * r rows below and cellPitch * c pixels right of the block's corner.
#include <array>
#include <cstdint>
#include <span>

#include "data/types.hpp"

namespace blockshift::data {

struct ViewLayout {
    std::uint16_t blocks; // per side: boardSize / 4
    std::uint16_t originX, originY;
    std::uint16_t cellSize; // square cells of the small view, tiles of the big view
    std::uint16_t cellPitch;
    std::uint16_t blockPitch;
};

// One record per block, in row-major block order.
struct BlockRecord {
    std::uint16_t screenOffset; // the block's top-left pixel
    std::uint16_t boardOffset;  // the block's top-left cell: 80 * block row + 4 * block column
};

constexpr std::array<ViewLayout, 4> smallViewLayouts{{
    {2, 7, 144, 5, 6, 26},
    {3, 6, 143, 3, 4, 18},
    {4, 5, 142, 2, 3, 14},
    {5, 8, 145, 1, 2, 10},
}};

// Levels 1 and 2 draw their tiles as sprites, levels 3 and 4 as opaque rectangles.
constexpr std::array<ViewLayout, 4> bigViewLayouts{{
    {2, 153, 31, 16, 17, 72},
    {3, 149, 27, 11, 12, 50},
    {4, 147, 25, 9, 9, 38},
    {5, 151, 29, 6, 7, 29},
}};
constexpr std::array<bool, 4> bigViewSpriteTiles{true, true, false, false};

template <std::size_t Blocks>
constexpr std::array<BlockRecord, Blocks * Blocks> makeBlockRecords(const ViewLayout& v) {
    std::array<BlockRecord, Blocks * Blocks> records{};
    for (std::size_t i = 0; i < Blocks; ++i)
        for (std::size_t j = 0; j < Blocks; ++j)
            records[i * Blocks + j] = {
                screenOffset(v.originX + j * v.blockPitch, v.originY + i * v.blockPitch),
                static_cast<std::uint16_t>(80 * i + 4 * j)};
    return records;
}

inline constexpr auto smallViewBlocks1 = makeBlockRecords<2>(smallViewLayouts[0]);
inline constexpr auto smallViewBlocks2 = makeBlockRecords<3>(smallViewLayouts[1]);
inline constexpr auto smallViewBlocks3 = makeBlockRecords<4>(smallViewLayouts[2]);
inline constexpr auto smallViewBlocks4 = makeBlockRecords<5>(smallViewLayouts[3]);
inline constexpr auto bigViewBlocks1 = makeBlockRecords<2>(bigViewLayouts[0]);
inline constexpr auto bigViewBlocks2 = makeBlockRecords<3>(bigViewLayouts[1]);
inline constexpr auto bigViewBlocks3 = makeBlockRecords<4>(bigViewLayouts[2]);
inline constexpr auto bigViewBlocks4 = makeBlockRecords<5>(bigViewLayouts[3]);

inline constexpr std::array<std::span<const BlockRecord>, 4> smallViewBlocks{
    smallViewBlocks1, smallViewBlocks2, smallViewBlocks3, smallViewBlocks4};
inline constexpr std::array<std::span<const BlockRecord>, 4> bigViewBlocks{
    bigViewBlocks1, bigViewBlocks2, bigViewBlocks3, bigViewBlocks4};

// The gaps between blocks are wider than those between cells.
static_assert([] {
    for (std::size_t k = 0; k < 4; ++k)
        if (smallViewLayouts[k].blockPitch != 4 * smallViewLayouts[k].cellPitch + 2) return false;
    constexpr std::array<int, 4> bigGap{4, 2, 2, 1};
    for (std::size_t k = 0; k < 4; ++k)
        if (smallViewLayouts[k].blocks != k + 2 || bigViewLayouts[k].blocks != k + 2) return false;
    for (std::size_t k = 0; k < 4; ++k)
        if (bigViewLayouts[k].blockPitch != 4 * bigViewLayouts[k].cellPitch + bigGap[k])
            return false;
    return true;
}());

} // namespace blockshift::data

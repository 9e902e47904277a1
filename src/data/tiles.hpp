#pragma once
// Tile-sheet picture offsets (y * 320 + x) of the board tiles, the big digits and the hourglass
// necks.
#include <array>
#include <cstdint>

#include "data/targets.hpp"
#include "data/types.hpp"

namespace blockshift::data {

using TileTable = std::array<std::uint16_t, 32>; // indexed by cell colour

// Each level's tiles stand in one row of the sheet, in the block order of its target.
struct TileRow {
    std::uint16_t y;
    std::uint16_t pitch;
};

inline constexpr std::array<TileRow, kLevels> tileRows{{{0, 17}, {17, 12}, {29, 9}, {38, 7}}};

namespace detail {

// Colours the level's target does not use map to offset 0.
template <std::size_t Blocks>
constexpr TileTable makeTileTable(TileRow row, const std::array<std::uint8_t, Blocks>& colours) {
    TileTable t{};
    for (std::size_t k = 0; k < Blocks; ++k)
        t[colours[k]] = screenOffset(static_cast<unsigned>(k * row.pitch), row.y);
    return t;
}

} // namespace detail

inline constexpr std::array<TileTable, kLevels> tileTables{
    detail::makeTileTable(tileRows[0], level1Blocks),
    detail::makeTileTable(tileRows[1], level2Blocks),
    detail::makeTileTable(tileRows[2], level3Blocks),
    detail::makeTileTable(tileRows[3], level4Blocks),
};

// Digit d is the 8 x 12 image at (128 + 16 d, 139).
inline constexpr std::array<std::uint16_t, 10> digitImages = [] {
    std::array<std::uint16_t, 10> a{};
    for (unsigned d = 0; d < a.size(); ++d) a[d] = screenOffset(128 + 16 * d, 139);
    return a;
}();

// Neck image i is the 16 x 15 image at (16 i, 139).
inline constexpr std::array<std::uint16_t, 8> neckImages = [] {
    std::array<std::uint16_t, 8> a{};
    for (unsigned i = 0; i < a.size(); ++i) a[i] = screenOffset(16 * i, 139);
    return a;
}();

} // namespace blockshift::data

#pragma once
// Per-level tables: the line markers around the big board view and the LevelSpec values.
#include <array>
#include <cstdint>
#include <span>

#include "data/targets.hpp"
#include "data/types.hpp"

namespace blockshift::data {

// Where the markers of one level stand. Cells of line l (from 1) lie at
// pos(l) = (l - 1) * cellPitch + blockGap * ((l - 1) / 4) from the big view's origin.
struct MarkerLayout {
    std::uint16_t boardSize;
    std::uint16_t x0, y0;
    std::uint16_t cellPitch, blockGap;
    std::uint16_t columnMarkerWidth, columnMarkerHeight;
    std::uint16_t topY, bottomY; // y1 of the up and the down markers
    std::uint16_t rowMarkerWidth, rowMarkerHeight;
    std::uint16_t rightX, leftX; // x1 of the right and the left markers
};

inline constexpr std::array<MarkerLayout, kLevels> markerLayouts{{
    {8, 153, 31, 17, 4, 16, 16, 12, 173, 16, 16, 295, 134},
    {12, 149, 27, 12, 2, 11, 13, 12, 177, 13, 11, 299, 134},
    {16, 147, 25, 9, 2, 8, 11, 11, 177, 11, 8, 299, 134},
    {20, 151, 29, 7, 1, 6, 15, 12, 175, 15, 6, 297, 134},
}};

// Columns whose up and down markers are narrower than the rest of their level's.
struct NarrowColumn {
    std::uint16_t levelIndex;
    std::uint16_t column; // from 1
    std::uint16_t width;
};

inline constexpr std::array<NarrowColumn, 2> narrowColumns{{
    {2, 10, 6},
    {3, 11, 5},
}};

namespace detail {

template <std::size_t N> constexpr std::array<Rect, 4 * N> makeLineZones(std::uint16_t levelIndex) {
    const MarkerLayout& m = markerLayouts[levelIndex];
    std::array<Rect, 4 * N> zones{};
    for (std::uint16_t l = 1; l <= N; ++l) {
        const auto pos =
            static_cast<std::uint16_t>((l - 1) * m.cellPitch + m.blockGap * ((l - 1) / 4));
        std::uint16_t columnWidth = m.columnMarkerWidth;
        for (const auto& n : narrowColumns)
            if (n.levelIndex == levelIndex && n.column == l) columnWidth = n.width;

        const auto x = static_cast<std::uint16_t>(m.x0 + pos);
        const auto y = static_cast<std::uint16_t>(m.y0 + pos);
        const auto x2 = static_cast<std::uint16_t>(x + columnWidth - 1);
        const auto y2 = static_cast<std::uint16_t>(y + m.rowMarkerHeight - 1);
        const auto colH = static_cast<std::uint16_t>(m.columnMarkerHeight - 1);
        const auto rowW = static_cast<std::uint16_t>(m.rowMarkerWidth - 1);
        // Group d - 1 holds direction d, lines N down to 1.
        zones[0 * N + N - l] = {x, m.topY, x2, static_cast<std::uint16_t>(m.topY + colH)};
        zones[1 * N + N - l] = {m.rightX, y, static_cast<std::uint16_t>(m.rightX + rowW), y2};
        zones[2 * N + N - l] = {x, m.bottomY, x2, static_cast<std::uint16_t>(m.bottomY + colH)};
        zones[3 * N + N - l] = {m.leftX, y, static_cast<std::uint16_t>(m.leftX + rowW), y2};
    }
    return zones;
}

} // namespace detail

inline constexpr std::array<Rect, 32> lineZones1 = detail::makeLineZones<8>(0);
inline constexpr std::array<Rect, 48> lineZones2 = detail::makeLineZones<12>(1);
inline constexpr std::array<Rect, 64> lineZones3 = detail::makeLineZones<16>(2);
inline constexpr std::array<Rect, 80> lineZones4 = detail::makeLineZones<20>(3);

// The 4 * N marker rectangles of a level; empty outside 0 to 3.
constexpr std::span<const Rect> lineZonesOf(std::uint16_t levelIndex) {
    switch (levelIndex) {
    case 0:
        return lineZones1;
    case 1:
        return lineZones2;
    case 2:
        return lineZones3;
    case 3:
        return lineZones4;
    default:
        return {};
    }
}

// Entry of direction d (1 to 4) and line l (1 to N) in a level's lineZones.
constexpr std::size_t lineZoneIndex(std::uint16_t boardSize, unsigned direction, unsigned line) {
    return static_cast<std::size_t>(boardSize) * direction - line;
}

// Tile-sheet offsets (y * 320 + x) of the normal and highlighted marker of directions 1 to 4.
inline constexpr std::array<ArrowSprites, kLevels> arrowSprites{{
    {{{screenOffset(17, 45), screenOffset(17, 62)},
      {screenOffset(34, 45), screenOffset(34, 62)},
      {screenOffset(51, 45), screenOffset(51, 62)},
      {screenOffset(0, 45), screenOffset(0, 62)}}},
    {{{screenOffset(14, 79), screenOffset(70, 0)},
      {screenOffset(26, 79), screenOffset(26, 93)},
      {screenOffset(40, 79), screenOffset(83, 0)},
      {screenOffset(0, 79), screenOffset(0, 93)}}},
    {{{screenOffset(66, 79), screenOffset(66, 93)},
      {screenOffset(75, 79), screenOffset(75, 93)},
      {screenOffset(88, 79), screenOffset(88, 93)},
      {screenOffset(52, 79), screenOffset(52, 93)}}},
    {{{screenOffset(67, 107), screenOffset(67, 123)},
      {screenOffset(74, 107), screenOffset(74, 123)},
      {screenOffset(90, 107), screenOffset(90, 123)},
      {screenOffset(51, 107), screenOffset(51, 123)}}},
}};

// The frame offsets span the two markers of one line: rows from top to bottom marker times
// 320, and minus the pixels from the left to the right marker.
inline constexpr std::array<LevelSpec, kLevels> levelSpecs{{
    {8, 72, &arrowSprites[0], lineZones1.data(), 16, 16, 161 * 320, -161},
    {12, 50, &arrowSprites[1], lineZones2.data(), 11, 13, 165 * 320, -165},
    {16, 38, &arrowSprites[2], lineZones3.data(), 8, 11, 166 * 320, -165},
    {20, 29, &arrowSprites[3], lineZones4.data(), 6, 15, 163 * 320, -163},
}};

} // namespace blockshift::data

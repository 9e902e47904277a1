#pragma once
// The strips that a slide moves. A row strip starts at the big view's left edge on the row of the
// line's marker, a column strip at the marker's column on a fixed top row; each spans the whole
// line, gaps included, and its length plus the gap is the cycle, boardSize / 4 block pitches.
#include <array>
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::data {

struct StripShape {
    std::uint16_t width;  // W, pixels
    std::uint16_t height; // H, rows
    std::uint16_t gap;    // zero pixels (row strip) or zero rows (column strip) between the copies
};

struct SlideStrips {
    StripShape row;
    StripShape column;
    // From the marker's top-left pixel to the strip's, for directions 1 to 4, as screen offsets
    // (mod 2^16).
    std::array<std::uint16_t, 4> fromMarker;
};

constexpr std::uint16_t pixelsRight(int n) {
    return static_cast<std::uint16_t>(n);
}
constexpr std::uint16_t rowsDown(int n) {
    return static_cast<std::uint16_t>(n * static_cast<int>(kScreenWidth));
}

// clang-format off
constexpr std::array<SlideStrips, 4> slideStrips{{
    // row strip    column strip  up            right              down            left
    {{139, 16, 5}, {16, 139, 5}, {rowsDown(19), pixelsRight(-142), rowsDown(-142), pixelsRight(19)}},
    {{147, 11, 3}, {11, 147, 3}, {rowsDown(15), pixelsRight(-150), rowsDown(-150), pixelsRight(15)}},
    {{150,  9, 2}, { 9, 151, 1}, {rowsDown(13), pixelsRight(-152), rowsDown(-153), pixelsRight(13)}},
    {{143,  7, 2}, { 7, 143, 2}, {rowsDown(17), pixelsRight(-146), rowsDown(-146), pixelsRight(17)}},
}};
// clang-format on

constexpr std::uint16_t stripCycle(const StripShape& s, bool rowMove) {
    return static_cast<std::uint16_t>((rowMove ? s.width : s.height) + s.gap);
}

// A capture is both copies and the gap: (2W + gap) x H or W x (2H + gap) bytes.
constexpr std::size_t stripBytes(const StripShape& s, bool rowMove) {
    return rowMove ? std::size_t{2u * s.width + s.gap} * s.height
                   : std::size_t{s.width} * (2u * s.height + s.gap);
}

constexpr std::size_t kSlideStripBytes = 4800;

static_assert([] {
    constexpr std::array<std::uint16_t, 4> blockPitch{72, 50, 38, 29};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& s = slideStrips[k];
        const unsigned cycle = (k + 2) * blockPitch[k];
        if (stripCycle(s.row, true) != cycle || stripCycle(s.column, false) != cycle) return false;
        if (stripBytes(s.row, true) > kSlideStripBytes) return false;
        if (stripBytes(s.column, false) > kSlideStripBytes) return false;
    }
    return stripBytes(slideStrips[0].row, true) == 4528;
}());

} // namespace blockshift::data

#pragma once
// Click zones: the command buttons and the four sides of the big board view.
#include <array>
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::data {

// Index k - 1 is the zone of command k; a zone may differ from its button's image by a pixel
// or two, and the zone decides.
inline constexpr std::array<Rect, 14> hotZones{{
    {5, 30, 26, 43},
    {30, 30, 51, 43},
    {55, 30, 76, 43},
    {80, 30, 101, 43},
    {58, 94, 100, 109},
    {5, 51, 20, 64},
    {85, 141, 104, 157},
    {85, 177, 104, 192},
    {72, 119, 100, 135},
    {10, 119, 38, 135},
    {9, 94, 51, 109},
    {41, 119, 69, 134},
    {58, 72, 100, 87},
    {9, 72, 51, 87},
}};

struct SideStrip {
    Rect zone;
    std::uint16_t direction; // the move direction of the markers on that side
};

// The same for every level; tested in this order, so a corner belongs to the earlier side.
inline constexpr std::array<SideStrip, 4> sideStrips{{
    {{134, 28, 149, 173}, 4},  // left
    {{147, 173, 295, 188}, 3}, // bottom
    {{295, 26, 310, 173}, 2},  // right
    {{145, 12, 300, 27}, 1},   // top
}};

} // namespace blockshift::data

#pragma once
// The game's palette: 256 DAC entries of red, green, blue, each a DAC level 0 (off) to 63 (full).
#include <array>
#include <cstdint>

namespace blockshift::data {

using PaletteEntry = std::array<std::uint8_t, 3>;
using Palette = std::array<PaletteEntry, 256>;

namespace detail {

// Entries 0 to 31: the colours of the pictures and of the board cells.
constexpr std::array<PaletteEntry, 32> pictureColours{{
    {0, 0, 0},    {60, 60, 60}, {20, 16, 0},  {60, 32, 60}, // 0..3
    {32, 32, 60}, {20, 20, 40}, {32, 60, 32}, {20, 28, 20}, // 4..7
    {44, 56, 60}, {36, 48, 52}, {24, 40, 44}, {20, 32, 36}, // 8..11
    {16, 28, 36}, {12, 24, 28}, {4, 16, 24},  {0, 12, 16},  // 12..15
    {36, 0, 44},  {60, 0, 28},  {24, 4, 0},   {60, 60, 60}, // 16..19
    {32, 32, 32}, {16, 16, 16}, {0, 60, 60},  {0, 36, 52},  // 20..23
    {0, 8, 60},   {60, 8, 0},   {36, 0, 0},   {52, 32, 0},  // 24..27
    {60, 60, 0},  {24, 60, 0},  {0, 40, 12},  {0, 28, 0},   // 28..31
}};

struct NumberedEntry {
    std::uint8_t index;
    PaletteEntry rgb;
};

// Entries 32 to 56 are black except these; 48 to 51 are the mouse pointer's reds.
constexpr std::array<NumberedEntry, 13> extraColours{{
    {37, {17, 0, 17}},
    {39, {17, 0, 0}},
    {41, {0, 0, 17}},
    {42, {0, 17, 17}},
    {48, {63, 0, 0}},
    {49, {58, 0, 0}},
    {50, {48, 0, 0}},
    {51, {42, 0, 0}},
    {52, {31, 0, 0}},
    {53, {0, 31, 0}},
    {54, {0, 0, 31}},
    {55, {31, 31, 0}},
    {56, {31, 0, 31}},
}};

constexpr Palette makeGamePalette() {
    Palette p{};
    for (std::size_t i = 0; i < pictureColours.size(); ++i) p[i] = pictureColours[i];
    for (const auto& e : extraColours) p[e.index] = e.rgb;
    return p;
}

} // namespace detail

// No drawing uses entries 57 to 255; they stay black.
inline constexpr Palette gamePalette = detail::makeGamePalette();

} // namespace blockshift::data

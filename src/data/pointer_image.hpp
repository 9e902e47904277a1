#pragma once
// The mouse pointer the game draws itself: an arrow up and to the left in four shades of red
// (palette 48 to 51), its tip the top-left pixel and the hot spot. 0 is transparent.
#include <array>
#include <cstdint>

namespace blockshift::data {

constexpr std::size_t kPointerWidth = 9;
constexpr std::size_t kPointerHeight = 11;

inline constexpr std::array<std::array<std::uint8_t, kPointerWidth>, kPointerHeight> pointerImage{{
    {48, 48, 48, 49, 50, 50, 50, 0, 0},
    {48, 49, 50, 51, 51, 51, 51, 0, 0},
    {48, 50, 51, 51, 0, 0, 0, 0, 0},
    {49, 51, 51, 51, 51, 0, 0, 0, 0},
    {50, 51, 0, 50, 51, 51, 0, 0, 0},
    {50, 51, 0, 0, 50, 51, 51, 0, 0},
    {50, 51, 0, 0, 0, 50, 51, 51, 0},
    {0, 0, 0, 0, 0, 0, 50, 51, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

} // namespace blockshift::data

#pragma once
// The fourteen command buttons: where each stands and its two looks in the tile sheet.
#include <array>
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::data {

struct ButtonRecord {
    std::uint16_t screen;  // screen offset of the top-left pixel
    std::uint16_t normal;  // tile-sheet offset of the normal look
    std::uint16_t pressed; // tile-sheet offset of the pressed look
    std::uint16_t width;
    std::uint16_t height;
};

// Index k - 1 holds the button of command k.
inline constexpr std::array<ButtonRecord, 14> buttonTable{{
    {screenOffset(5, 30), screenOffset(108, 0), screenOffset(108, 15), 22, 14},
    {screenOffset(30, 30), screenOffset(130, 0), screenOffset(130, 15), 22, 14},
    {screenOffset(55, 30), screenOffset(152, 0), screenOffset(152, 15), 22, 14},
    {screenOffset(80, 30), screenOffset(174, 0), screenOffset(174, 15), 22, 14},
    {screenOffset(58, 94), screenOffset(200, 45), screenOffset(200, 62), 43, 16},
    {screenOffset(5, 51), screenOffset(196, 0), screenOffset(196, 15), 16, 14},
    {screenOffset(85, 141), screenOffset(0, 105), screenOffset(0, 122), 18, 16},
    {screenOffset(85, 177), screenOffset(21, 105), screenOffset(21, 122), 18, 16},
    {screenOffset(72, 119), screenOffset(243, 0), screenOffset(243, 16), 28, 16},
    {screenOffset(10, 119), screenOffset(213, 0), screenOffset(213, 16), 28, 16},
    {screenOffset(9, 94), screenOffset(156, 45), screenOffset(156, 62), 44, 16},
    {screenOffset(41, 119), screenOffset(273, 0), screenOffset(273, 16), 28, 16},
    {screenOffset(58, 72), screenOffset(112, 45), screenOffset(112, 62), 44, 16},
    {screenOffset(9, 72), screenOffset(68, 45), screenOffset(68, 62), 44, 16},
}};

} // namespace blockshift::data

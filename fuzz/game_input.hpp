#pragma once
// The whole-game target's input: the first byte chooses the pointing device (bit 0: 'k'
// rather than 'm') and whether a mouse driver answers (bit 1: none), then one byte an event,
// its top three bits the kind (GameOp) and the low five its operand.
#include <array>
#include <cstdint>

#include "pc/host.hpp"

namespace blockshift::fuzz {

enum GameOp : std::uint8_t {
    kWait = 0,       // operand + 1 refreshes
    kKey = 1,        // kGameKeys[operand]
    kShiftKey = 2,   // with Shift: a cursor key when operand % 4 is 0, else kGameKeys[operand]
    kMoveToSpot = 3, // to a button or a marker
    kMoveTo = 4,     // to x = next byte * 320 / 256, y = next byte * 200 / 256
    kClickSpot = 5,  // left button down and, two refreshes later, up
    kRightClickSpot = 6,
    kOther =
        7, // operand 0 to 3: these buttons held; 4 to 7: Ctrl-Break; else 8 * operand refreshes
};

// The keys the game answers to, and a few it ignores.
inline constexpr std::array<platform::KeyStroke, 32> kGameKeys{{
    {0x32, 'm'}, {0x25, 'k'}, {0x01, 0x1B}, {0x39, ' '}, {0x1C, 0x0D}, {0x0E, 0x08}, {0x4E, '+'},
    {0x0C, '-'}, {0x3B, 0},   {0x3C, 0},    {0x3D, 0},   {0x3E, 0},    {0x48, 0},    {0x50, 0},
    {0x4B, 0},   {0x4D, 0},   {0x14, 't'},  {0x20, 'd'}, {0x19, 'p'},  {0x23, 'h'},  {0x1F, 's'},
    {0x26, 'l'}, {0x1E, 'a'}, {0x30, 'b'},  {0x2C, 'z'}, {0x10, 'q'},  {0x02, '1'},  {0x2D, 'x'},
    {0x1E, 'A'}, {0x44, 0},   {0x0F, 0x09}, {0x35, '/'},
}};

} // namespace blockshift::fuzz

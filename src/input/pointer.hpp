#pragma once
// Mouse polling and the game's own pointer, drawn into the frame buffer once per frame.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::input {

// The block kept under the pointer: 11 runs of 10 bytes from the even offset at or before the
// pointer, one byte wider than the 9-column image so that it covers it from an odd x too.
constexpr std::uint16_t kPointerBlockRows = 11;
constexpr std::uint16_t kPointerBlockWidth = 10;

// Mouse mode only: position into pointerX, pointerY, pointerPosition, then pollButtons.
void pollPointer(Game& g);
// Mouse mode only: leftButton from bit 0; rightButton from bit 1 while the left is up.
void pollButtons(Game& g);
// Both modes; bytes of the block at offset 64000 or beyond are skipped.
void savePointerBackground(Game& g);
void restorePointerBackground(Game& g);
// Mouse mode only: saves the background at pointerPosition and draws the image there.
void drawPointer(Game& g);
// Lets n display frames pass with the pointer following the mouse; the pointer is off the
// screen before and after.
void waitFrames(Game& g, std::uint16_t n);
// Mouse driver function 0, safe without a driver.
void resetMouseDriver(Game& g);

} // namespace blockshift::input

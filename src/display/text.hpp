#pragma once
// TextBlocks in the built-in proportional font. A block is a 16-bit pen offset (low byte first)
// then characters: 0x20 moves the pen 8 pixels, 0x00 is followed by a new pen offset, 0xFF ends.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::display {

void drawText(Game& g, const std::uint8_t* block);

// Draws the glyph opaque (a black 9-row box) and returns its width; a byte that is not a
// character of the font draws nothing and returns 0.
std::uint16_t drawGlyph(Game& g, std::uint8_t ch, std::uint16_t offset);

} // namespace blockshift::display

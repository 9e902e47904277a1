#pragma once
// The screen: video modes, the palette, the waits on the vertical retrace that pace every
// loop, and the level picture shown whole.
#include "data/palette.hpp"

namespace blockshift {
struct Game;
}

namespace blockshift::display {

// Mode 13h (320 x 200, 256 colours; the frame buffer all 0), then the game's palette.
void enterGraphicsMode(Game& g);
// Every entry, 0 to 255 in turn: its index to port 3C8h, then red, green and blue to 3C9h.
void programPalette(Game& g, const data::Palette& palette);
// Mode 03h, 80 x 25 text.
void enterTextMode(Game& g);
// Until the next display refresh: the end of every pass of every loop.
void waitRetrace(Game& g);
// Until the retrace is over; after waitRetrace the pair lasts exactly one refresh.
void waitDisplay(Game& g);
// The level picture over the whole screen.
void showLevelPicture(Game& g);

} // namespace blockshift::display

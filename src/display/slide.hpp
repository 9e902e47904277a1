#pragma once
// The slide of one line by one block: the line's strip of the screen is captured twice over with
// a gap of colour 0 between the copies, so every frame is a plain window into slideStrip.
namespace blockshift {
struct Game;
}

namespace blockshift::display {

// Captures the strip of currentMove, found from markerPosition.
void prepareSlide(Game& g);

// Draws the strip shifted by the current slideOffset, then steps slideOffset by one pixel.
void drawSlideFrame(Game& g);

} // namespace blockshift::display

#pragma once
// The six pictures of the game, drawn from code, and the pieces that more than one of them
// shows. A piece that stands in the tile sheet and in a level picture comes from one function,
// so the two copies are the same pixels.
#include "canvas.hpp"

namespace blockshift::art {

constexpr int kLevels = 4;

// Command 1 to 14, in its normal or its pressed look, of its button's size.
Sprite buttonLook(int command, bool pressed);

// Level 0 to 3, direction 1 (up) to 4 (left): a full rectangle of the marker's size.
Sprite markerLook(int level, int direction, bool highlighted);

// Whether the level's plates have no rim along their sides, so that the picture lays a shadow
// on the tray to their lower right to part them from each other.
bool markerCastsShadow(int level);

// The tile of a cell colour in level 0 to 3.
Sprite tileLook(int level, int colour);

// Level 1's tile, a cushion with the colour's mark, drawn at any size of 8 pixels or more.
Sprite cushionTile(int colour, int size);

// Digit 0 to 9, 8 x 12, opaque.
Sprite digitLook(int digit);

// Neck image 0 to 7 of the hourglass, 16 x 15, opaque.
Sprite neckLook(int frame);

// The hourglass case around its chambers and neck, with the chambers full and empty.
void drawHourglass(Canvas& c);

void drawTileSheet(Canvas& c);
void drawWinSheet(Canvas& c);
void drawLevelPicture(Canvas& c, int level);

} // namespace blockshift::art

#pragma once
// Lettering of the pictures: a 3 x 5 caption face, a 5 x 7 label face, and the game's own font
// drawn large for titles.
#include <string_view>

#include "canvas.hpp"

namespace blockshift::art {

enum class Face { Caption, Label };

// The text as a sprite in one colour, letters one pixel apart; `bold` doubles every stroke to
// the right. Lower and upper case are alike.
Sprite lettering(Face face, std::string_view text, int colour, bool bold = false);

// The text in the game's font, each pixel scaled up by `scale`, in one colour.
Sprite fontLettering(std::string_view text, int colour, int scale = 1);

// Colours a one-colour sprite from top to bottom through `ramp` (one entry per band of rows).
Sprite shadeRows(const Sprite& s, const std::vector<int>& ramp);

// A sprite with a one-pixel outline of `colour` around every inked pixel (8-neighbourhood).
Sprite outlined(const Sprite& s, int colour);

// Draws `s` at (x, y) with a copy in `shadow` one pixel down and right behind it.
void drawWithShadow(Sprite& target, const Sprite& s, int x, int y, int shadow);
void drawWithShadow(Canvas& target, const Sprite& s, int x, int y, int shadow);

} // namespace blockshift::art

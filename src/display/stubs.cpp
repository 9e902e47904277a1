// Placeholder bodies until the tables they draw from have landed.
#include "display/board_views.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "display/markers.hpp"
#include "display/slide.hpp"
#include "display/text.hpp"
#include "game/game.hpp"
#include "game/hourglass.hpp"

namespace blockshift::display {
void drawSmallView(Game&, const Board&) {}
void drawBigView(Game&, const Board&) {}
void drawMarker(Game&, bool) {}
void drawSelectionFrames(Game&) {}
void prepareSlide(Game&) {}
void drawSlideFrame(Game&) {}
void drawText(Game&, const std::uint8_t*) {}
std::uint16_t drawGlyph(Game&, std::uint8_t, std::uint16_t) { return 0; }
void drawDigitPair(Game&, std::uint8_t, std::uint8_t, std::uint16_t) {}
void showCounter(Game&, std::uint16_t) {}
void splitFourDigits(std::uint16_t, std::uint8_t*) {}
void splitTwoDigits(std::uint16_t, std::uint8_t*) {}
void formatTwoDigits(std::uint16_t, std::uint8_t*) {}
void drawButton(Game&, std::uint16_t, std::uint16_t) {}
} // namespace blockshift::display

namespace blockshift::game {
void resetHourglass(Game&) {}
void stepHourglass(Game&) {}
} // namespace blockshift::game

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
void drawText(Game&, const std::uint8_t*) {}
std::uint16_t drawGlyph(Game&, std::uint8_t, std::uint16_t) {
    return 0;
}
} // namespace blockshift::display

#pragma once
// The fourteen buttons of the control panel, redrawn when their look changes.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::display {

// Button `command` (1 to 14) in its pressed look when flag is not 0, else in its normal look.
void drawButton(Game& g, std::uint16_t command, std::uint16_t flag);

} // namespace blockshift::display

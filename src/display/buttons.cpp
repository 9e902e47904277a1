/*
 * Draws a command button by copying its normal or pressed picture from the tile sheet.
 */
#include "display/buttons.hpp"

#include "data/buttons.hpp"
#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::display {

void drawButton(Game& g, std::uint16_t command, std::uint16_t flag) {
    // Command 0 must stop here, because command - 1 would index outside the table.
    if (command < 1 || command > data::buttonTable.size()) return;
    const data::ButtonRecord& button = data::buttonTable[command - 1];
    copyRect(g.screen(), g.pictures.tileSheet, flag != 0 ? button.pressed : button.normal,
             button.screen, button.height, button.width);
}

} // namespace blockshift::display

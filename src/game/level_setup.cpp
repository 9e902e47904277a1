/*
 * Brings screen and puzzle state to a new level in one pass. The picture covers the whole playing
 * screen, so everything drawn on top of it comes afterwards, and the scramble needs the level's
 * values installed first.
 */
#include "game/level_setup.hpp"

#include "core/level_table.hpp"
#include "display/board_views.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "display/pictures.hpp"
#include "display/video.hpp"
#include "game/commands.hpp"
#include "state/game.hpp"
#include "input/pointer.hpp"
#include "records/best_times.hpp"

namespace blockshift::game {

void setUpLevel(Game& g) {
    auto& puzzle = g.puzzle;
    if (puzzle.levelIndex > 3) return;
    display::loadLevelPicture(g, static_cast<std::uint16_t>(puzzle.levelIndex + 1)); // 1 to 4
    display::showLevelPicture(g);
    // Taken from the new picture; an older background would put pixels of the previous screen back
    // when the pointer moves.
    input::savePointerBackground(g);
    core::installLevelSpec(puzzle.level, puzzle.levelIndex);
    g.play.keySelection = makeMove(1, 1);
    puzzle.scrambleCount = kDefaultScrambleCount;
    display::showCounter(g, puzzle.scrambleCount);
    newScramble(g);
    display::drawSmallView(g, puzzle.currentBoard);
    g.play.quitArmed = kOff;
    display::drawButton(g, kCommandClock, g.play.clockOff);
    display::drawButton(g, kCommandTwoPlayer, g.play.twoPlayer);
    records::resetBestTimes(g);
}

} // namespace blockshift::game

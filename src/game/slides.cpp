// The slide of one line and the block slide of a band, in a game and in practice.
#include "core/rotation.hpp"
#include "core/scrambler.hpp"
#include "core/solved.hpp"
#include "display/digits.hpp"
#include "display/markers.hpp"
#include "display/slide.hpp"
#include "display/video.hpp"
#include "game/clock.hpp"
#include "state/game.hpp"
#include "game/hourglass.hpp"
#include "game/state_machine.hpp"
#include "input/pointer.hpp"

namespace blockshift::game {

namespace {

// slideFrames frames, each moving the strip by one pixel; the clock and hourglass run in a game.
void runSlideFrames(Game& g, bool inGame) {
    auto& play = g.play;
    play.slideOffset = 0;
    play.framesLeft = g.puzzle.level.slideFrames;
    while (play.framesLeft != 0) {
        input::pollPointer(g);
        input::restorePointerBackground(g);
        if (inGame) {
            drawClock(g);
            stepHourglass(g);
        }
        input::drawPointer(g);
        display::drawSlideFrame(g);
        display::waitRetrace(g);
        --play.framesLeft;
    }
}

// The last frame leaves the line moved by the full block; the slide drew over the place of
// the pointer, so its background is taken anew.
void endSlideFrames(Game& g) {
    input::restorePointerBackground(g);
    display::drawSlideFrame(g);
    input::pollButtons(g);
    display::drawMarker(g, false);
    input::savePointerBackground(g);
}

void rotateCurrentMove(Game& g) {
    const LineMove move = g.play.currentMove;
    core::rotateLine(g.puzzle.currentBoard, g.puzzle.levelIndex, moveDirection(move),
                     static_cast<std::uint16_t>(moveLine(move) - 1));
}

} // namespace

void slideLine(Game& g, bool inGame) {
    auto& play = g.play;
    input::restorePointerBackground(g);
    display::prepareSlide(g);
    runSlideFrames(g, inGame);
    ++play.moveCount;
    endSlideFrames(g);
    play.gamePhase = inGame ? kRunning : kPractice;
    display::waitRetrace(g);
    rotateCurrentMove(g);
    if (inGame) core::checkSolved(g.puzzle.currentBoard, g.puzzle.levelIndex, play.gamePhase);
    display::showCounter(g, play.moveCount);
    if (!g.pointer.inputMode) display::drawSelectionFrames(g);
}

void blockSlide(Game& g, bool inGame) {
    auto& play = g.play;
    const std::uint16_t n = g.puzzle.level.boardSize;
    const std::uint8_t direction = moveDirection(play.currentMove);
    // The band of four lines that holds the line: 1 to 4, 5 to 8, ...
    std::uint8_t line = static_cast<std::uint8_t>(((moveLine(play.currentMove) - 1) & ~3) + 1);
    for (int i = 0; i < 4; ++i, ++line) {
        play.currentMove = makeMove(direction, line);
        input::restorePointerBackground(g);
        const Rect& marker = g.puzzle.level.lineZones[direction * n - line];
        play.markerPosition = screenOffset(marker.x1, marker.y1);
        display::drawMarker(g, true);
        display::prepareSlide(g);
        runSlideFrames(g, inGame);
        ++play.moveCount;
        display::showCounter(g, play.moveCount);
        rotateCurrentMove(g);
        endSlideFrames(g);
    }
    play.currentMove = makeMove(direction, line);
    play.gamePhase = inGame ? kRunning : kPractice;
    display::waitRetrace(g);
    if (inGame) core::checkSolved(g.puzzle.currentBoard, g.puzzle.levelIndex, play.gamePhase);
    if (!g.pointer.inputMode) display::drawSelectionFrames(g);
}

} // namespace blockshift::game

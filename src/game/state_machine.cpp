/*
 * Drives the game as a chain of entry steps and loops: runGame runs an entry, then its loop, and
 * the loop returns which entry comes next. Within a pass the pointer is taken off the screen
 * before anything is drawn and put back before the retrace wait. gamePhase is the shared signal:
 * input, clock and solved test set it, and the loop reads it once at the end of the pass.
 */
#include "game/state_machine.hpp"

#include <algorithm>

#include "core/level_table.hpp"
#include "core/solved.hpp"
#include "data/texts.hpp"
#include "display/blitters.hpp"
#include "display/board_views.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "display/markers.hpp"
#include "display/slide.hpp"
#include "display/text.hpp"
#include "display/video.hpp"
#include "game/clock.hpp"
#include "game/commands.hpp"
#include "state/game.hpp"
#include "game/hourglass.hpp"
#include "input/move_selection.hpp"
#include "input/pointer.hpp"
#include "input/text_entry.hpp"
#include "records/best_times.hpp"

namespace blockshift::game {

namespace {

// Win-sheet places of the two end pictures and where they go on the screen.
constexpr std::uint16_t kSolvedPicture = screenOffset(0, 0);
// Directly below the solved picture, which fills rows 0 to 96 of the sheet.
constexpr std::uint16_t kTimedOutPicture = screenOffset(0, 97);
constexpr std::uint16_t kEndPictureAt = screenOffset(80, 50);
constexpr std::uint16_t kEndPictureRows = 97;
constexpr std::uint16_t kEndPictureWidth = 160;
// The time a player 2 who ran out of time is ranked with: behind every real time.
constexpr std::uint16_t kTimedOutHours = 99;

// IdleLoop differs from IdleEntry in skipping idleEntry, so the board is kept instead of scrambled
// anew.
enum class Next { IdleEntry, IdleLoop, RunningEntry, PracticeEntry, Quit };

bool keyboardMode(const Game& g) {
    return g.pointer.inputMode == 0;
}

Next idleLoop(Game& g) {
    for (;;) {
        input::pollPointer(g);
        input::restorePointerBackground(g);
        // Must stay between taking the pointer off and drawing it again, since a command may draw
        // on the screen.
        readCommand(g);
        input::drawPointer(g);
        display::waitRetrace(g);
        switch (g.play.gamePhase) {
        case kQuit:
            return Next::Quit;
        case kRunning:
            return Next::RunningEntry;
        case kPractice:
            return Next::PracticeEntry;
        default:
            break;
        }
    }
}

Next runningLoop(Game& g) {
    for (;;) {
        input::pollPointer(g);
        input::restorePointerBackground(g);
        drawClock(g);
        stepHourglass(g);
        // A finished turn (solved by the last slide, or the countdown at zero) takes no more
        // input: a move requested now would overwrite the finished phase and play on.
        if (g.play.gamePhase == kRunning) input::selectMove(g);
        input::drawPointer(g);
        display::waitRetrace(g);
        switch (g.play.gamePhase) {
        // The slide runs its own frames inside this pass and sets gamePhase itself; if it solved
        // the board, the next pass reaches kFinished.
        case kSliding:
            slideLine(g, true);
            break;
        case kBlockSlide:
            blockSlide(g, true);
            break;
        case kFinished:
            return finishTurn(g) ? Next::RunningEntry : Next::IdleEntry;
        // A turn broken off goes straight to idle without finishTurn, so no end picture is shown
        // and no time is entered.
        case kIdle:
            return Next::IdleEntry;
        case kPaused:
            pauseGame(g);
            break;
        default:
            break;
        }
    }
}

Next practiceLoop(Game& g) {
    for (;;) {
        input::pollPointer(g);
        input::restorePointerBackground(g);
        input::selectMove(g);
        input::drawPointer(g);
        display::waitRetrace(g);
        switch (g.play.gamePhase) {
        case kSliding:
            slideLine(g, false);
            break;
        case kBlockSlide:
            blockSlide(g, false);
            break;
        // The practised board stays current and moves to the small view, as the idle screen shows
        // it.
        case kIdle:
            display::drawSmallView(g, g.puzzle.currentBoard);
            return Next::IdleLoop;
        default:
            break;
        }
    }
}

} // namespace

// The old selection must still be in keySelection on entry. Its two markers are redrawn one after
// the other, each from currentMove and markerPosition, before the first column is selected and
// framed.
void resetKeySelection(Game& g) {
    auto& play = g.play;
    display::drawSelectionFrames(g);
    play.currentMove = play.keySelection;
    display::drawMarker(g, false);
    play.markerPosition = play.oppositeMarkerPosition;
    // Adding 2 gives the direction from the other end of the same line: 1 becomes 3, 2 becomes 4.
    play.currentMove = makeMove(moveDirection(play.currentMove) + 2, moveLine(play.currentMove));
    display::drawMarker(g, false);
    play.keySelection = makeMove(1, 1);
    display::drawSelectionFrames(g);
}

// Idle shows the target large and the scramble small; runningEntry swaps the two views.
void idleEntry(Game& g) {
    auto& puzzle = g.puzzle;
    input::restorePointerBackground(g);
    display::drawBigView(g, core::levelTarget(puzzle.levelIndex));
    puzzle.scrambleCount = kDefaultScrambleCount;
    display::showCounter(g, puzzle.scrambleCount);
    newScramble(g);
    display::drawSmallView(g, puzzle.currentBoard);
    // Replaces the phase the last turn ended with, such as kFinished.
    g.play.gamePhase = kIdle;
    input::drawPointer(g);
}

// Prepares a turn for either player. The clock is started near the end, after the get-ready
// prompt, so the time spent waiting there does not count.
void runningEntry(Game& g) {
    auto& play = g.play;
    auto& puzzle = g.puzzle;
    input::restorePointerBackground(g);
    play.moveCount = 0;
    display::showCounter(g, 0);
    display::drawSmallView(g, core::levelTarget(puzzle.levelIndex));
    display::drawBigView(g, puzzle.currentBoard);
    resetHourglass(g);
    if (play.twoPlayer) {
        display::saveDialogArea(g);
        display::drawFilePanel(g);
        display::drawText(g, play.playerTwoTurn ? data::getReadyPlayer2Text.data()
                                                : data::getReadyPlayer1Text.data());
        input::waitKeyOrClick(g);
        display::restoreDialogArea(g);
        // Kept before the first move, so that finishTurn can give player 2 the same scramble.
        puzzle.matchBoard = puzzle.currentBoard;
    }
    g.hourglass.glassLevel = 0;
    // 0 rather than the no-grain value: the first grain falls at once instead of waiting for its
    // neck image.
    g.hourglass.grainRow = 0;
    g.hourglass.glassTicks = 0;
    g.hourglass.glassFrame = 0;
    // Player 2 counts down from player 1's time.
    if (!play.playerTwoTurn) {
        g.clock.hours = g.clock.minutes = g.clock.seconds = 0;
        g.clock.clockDigits.fill(0);
    }
    play.timedOut = kOff;
    // Random moves can cancel out. A board that already equals the target ends the turn on the
    // loop's first pass.
    core::checkSolved(puzzle.currentBoard, puzzle.levelIndex, play.gamePhase);
    input::drawPointer(g);
    play.clockRunning = kOn;
    if (keyboardMode(g)) resetKeySelection(g);
}

void practiceEntry(Game& g) {
    auto& puzzle = g.puzzle;
    g.play.moveCount = 0;
    display::showCounter(g, 0);
    // Practice starts from the solved board, so the scramble made in idleEntry is lost.
    core::loadTarget(puzzle.currentBoard, puzzle.levelIndex);
    display::drawSmallView(g, core::levelTarget(puzzle.levelIndex));
    display::drawBigView(g, puzzle.currentBoard);
    if (keyboardMode(g)) resetKeySelection(g);
}

// The level picture's buffer holds the screen meanwhile, which saves a second one. The pointer is
// part of that copy, and the next pass of the loop takes it off as usual.
void pauseGame(Game& g) {
    auto& screen = g.screen();
    auto& saved = g.pictures.levelPicture; // reloaded from its file by every level set-up
    g.play.clockRunning = kOff;
    std::copy(screen.begin(), screen.end(), saved.begin());
    screen.fill(0);
    display::drawText(g, data::gamePausedText.data());
    input::waitKeyOrClick(g);
    std::copy(saved.begin(), saved.end(), screen.begin());
    g.play.clockRunning = kOn;
    // Without this the loop would find kPaused again and pause on every pass.
    g.play.gamePhase = kRunning;
}

// The end picture and the best-times entry both happen between saving and restoring the dialog
// area. The pointer is taken off first, so that it is not saved with the area.
bool finishTurn(Game& g) {
    auto& play = g.play;
    play.clockRunning = kOff;
    input::restorePointerBackground(g);
    display::saveDialogArea(g);
    std::uint16_t picture = kSolvedPicture;
    if (play.timedOut) {
        picture = kTimedOutPicture;
        // Lasts until runningEntry clears the clock for player 1's next turn.
        g.clock.hours = kTimedOutHours;
    }
    display::copyRect(g.screen(), g.pictures.winSheet, picture, kEndPictureAt, kEndPictureRows,
                      kEndPictureWidth);
    input::waitKeyOrClick(g);
    records::enterBestTime(g);
    display::restoreDialogArea(g);
    input::drawPointer(g);
    if (play.twoPlayer && !play.playerTwoTurn) {
        play.playerTwoTurn = kOn;
        g.puzzle.currentBoard = g.puzzle.matchBoard;
        // kFinished left here would end player 2's turn on its first pass. The clock keeps player
        // 1's time, which runningEntry leaves alone for player 2.
        play.gamePhase = kRunning;
        g.clock.tickDivider = kTicksPerClockSecond; // player 2's first second is a whole one
        return true;
    }
    display::drawButton(g, kCommandStartStop, kOff);
    // The next turn belongs to player 1 again, whether this one was a single game or the second
    // half of a match.
    play.playerTwoTurn = kOff;
    return false;
}

// Starts in idleEntry and returns only through Next::Quit, which idleLoop alone produces.
void runGame(Game& g) {
    g.play.keySelection = makeMove(1, 1);
    Next next = Next::IdleEntry;
    for (;;) {
        switch (next) {
        case Next::IdleEntry:
            idleEntry(g);
            next = idleLoop(g);
            break;
        case Next::IdleLoop:
            next = idleLoop(g);
            break;
        case Next::RunningEntry:
            runningEntry(g);
            next = runningLoop(g);
            break;
        case Next::PracticeEntry:
            practiceEntry(g);
            next = practiceLoop(g);
            break;
        case Next::Quit:
            return;
        }
    }
}

} // namespace blockshift::game

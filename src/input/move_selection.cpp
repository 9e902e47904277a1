/*
 * Turns a click or a mailbox code into a requested move or command. A move is described by
 * currentMove and markerPosition, and a new gamePhase asks the running loop to slide it after this
 * pass. Start/stop and practice go through the command dispatcher instead. Both input modes share
 * this result, so the loops need not know which one is in use.
 */
#include "input/move_selection.hpp"

#include "data/zones.hpp"
#include "display/markers.hpp"
#include "game/commands.hpp"
#include "state/game.hpp"
#include "input/keyboard.hpp"

namespace blockshift::input {

// Returns the direction of the strip under the pointer, or 0 outside them; findMarker then
// searches that side's zones only.
std::uint16_t findSide(const Game& g) {
    for (const auto& strip : data::sideStrips)
        if (pointInRect(strip.zone, g.pointer.pointerX, g.pointer.pointerY)) return strip.direction;
    return 0;
}

namespace {

bool pointerIn(const Game& g, std::uint16_t command) {
    // Commands count from 1 and zones from 0, so kNoCommand must not be passed.
    return pointInRect(data::hotZones[command - 1], g.pointer.pointerX, g.pointer.pointerY);
}

void carryOut(Game& g, std::uint16_t command) {
    g.play.pendingCommand = command;
    game::dispatchCommand(g);
}

// Sets currentMove and markerPosition for the marker under the pointer; false if none.
bool findMarker(Game& g) {
    const std::uint16_t direction = findSide(g);
    if (direction == 0) return false;
    const std::uint16_t n = g.puzzle.level.boardSize;
    const Rect* group = g.puzzle.level.lineZones + (direction - 1) * n; // lines n down to 1
    for (std::uint16_t i = 0; i < n; ++i) {
        if (!pointInRect(group[i], g.pointer.pointerX, g.pointer.pointerY)) continue;
        g.play.currentMove = makeMove(direction, n - i);
        g.play.markerPosition = screenOffset(group[i].x1, group[i].y1);
        return true;
    }
    return false;
}

void selectByMouse(Game& g) {
    auto& pointer = g.pointer;
    auto& play = g.play;
    // The left press is used up at once, the right one only on a marker. With both down on a
    // marker, the right button decides and a block slide follows.
    if (pointer.leftButton) {
        pointer.leftButton = 0;
    } else if (!pointer.rightButton) {
        // No button is down, so the guard on the start/stop and practice buttons is lifted.
        play.lastCommand = game::kNoCommand;
        return;
    }
    if (findMarker(g)) {
        if (pointer.rightButton) {
            pointer.rightButton = 0;
            // No marker is drawn pressed here, because blockSlide does that for each of its four
            // lines.
            play.gamePhase = kBlockSlide;
        } else {
            display::drawMarker(g, true);
            play.gamePhase = kSliding;
        }
        return;
    }
    // lastCommand guards against the button still held from the click that began the game.
    if (play.gamePhase == kPractice) {
        if (pointerIn(g, game::kCommandPractice) && play.lastCommand != game::kCommandPractice)
            carryOut(g, game::kCommandPractice);
    } else {
        if (pointerIn(g, game::kCommandStartStop) && play.lastCommand != game::kCommandStartStop)
            carryOut(g, game::kCommandStartStop);
        if (pointerIn(g, game::kCommandClock)) play.gamePhase = kPaused;
    }
    // The press hit no marker, so no earlier move is left behind.
    play.currentMove = 0;
}

// Redraws both markers of the old line over its frames, then frames the new selection.
void changeSelection(Game& g, LineMove selection) {
    auto& play = g.play;
    const LineMove old = play.keySelection;
    play.keySelection = selection;
    // markerPosition and oppositeMarkerPosition still belong to the old line here, so its markers
    // must be redrawn before the new frames.
    play.currentMove = old;
    display::drawMarker(g, false);
    play.markerPosition = play.oppositeMarkerPosition;
    play.currentMove = makeMove(moveDirection(old) + 2, moveLine(old));
    display::drawMarker(g, false);
    display::drawSelectionFrames(g);
    g.keyboard.keyMailbox = 0;
}

void requestMove(Game& g) {
    // shiftState was stored when the key was read, so releasing Shift since then does not change
    // the kind of slide.
    g.play.gamePhase = g.keyboard.shiftState ? kBlockSlide : kSliding;
    g.keyboard.keyMailbox = 0;
}

// Codes handled here are cleared, so one keystroke acts once. Typed letters arrive in lower case
// and cannot be mistaken for the cursor codes, which are capitals.
void selectByKeyboard(Game& g) {
    auto& play = g.play;
    auto& mailbox = g.keyboard.keyMailbox;
    if (play.gamePhase == kPractice) {
        if (mailbox == kCodeEscape) {
            mailbox = 0;
            carryOut(g, game::kCommandPractice);
        }
    } else {
        if (mailbox == kCodeEscape) {
            mailbox = 0;
            carryOut(g, game::kCommandStartStop);
        }
        if (mailbox == 'p') {
            mailbox = 0;
            play.gamePhase = kPaused;
        }
    }

    const std::uint16_t n = g.puzzle.level.boardSize;
    const std::uint8_t d = moveDirection(play.keySelection);
    const std::uint8_t l = moveLine(play.keySelection);
    switch (mailbox) {
    case kCodeNextLine:
        changeSelection(g, makeMove(d, l >= n ? 1 : l + 1));
        return;
    case kCodePreviousLine:
        changeSelection(g, makeMove(d, l == 1 ? n : l - 1));
        return;
    case kCodeSpace:
        // Exchanges column and row: 1 ^ 3 = 2 and 2 ^ 3 = 1. The line number stays.
        changeSelection(g, makeMove(d ^ 3, l));
        return;
    case kCodeMoveForward:
        display::drawSelectionFrames(g);
        play.currentMove = makeMove(d, l);
        requestMove(g);
        return;
    case kCodeMoveBackward:
        display::drawSelectionFrames(g);
        // The same line pushed from its other end, so direction and marker position both change
        // sides; keySelection itself stays as it is.
        play.currentMove = makeMove(d + 2, l);
        play.markerPosition = play.oppositeMarkerPosition;
        requestMove(g);
        return;
    default:
        return;
    }
}

} // namespace

// Expects the pointer to be off the screen, since markers, frames and commands may be drawn from
// here.
void selectMove(Game& g) {
    if (g.pointer.inputMode)
        selectByMouse(g);
    else
        selectByKeyboard(g);
}

} // namespace blockshift::input

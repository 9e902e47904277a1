/*
 * Plants a key or a button press, calls selectMove and checks the selection, the requested move
 * and the phase it leaves. Input comes from the key mailbox or, in mouse mode, from the pointer
 * fields, and what is acted on is cleared. A selection has direction 1 (column) or 2 (row) and a
 * line counted from 1; a move can also have direction 3 (column down) or 4 (row left). Levels are
 * given as an index from 0, so index 1 is the 12 by 12 board that the case names call level 2.
 */
#include "input/move_selection.hpp"

#include "data/buttons.hpp"
#include "data/levels.hpp"
#include "display/markers.hpp"
#include "game/commands.hpp"
#include "game_fixture.hpp"
#include "input/keyboard.hpp"

namespace blockshift::testing {
namespace {

using MoveSelectionTest = GameTest;

// The selection field is the choice before the key. Where expectedMove is 0 the test does not look
// at currentMove, and the selection, phase and mailbox carry the check.
struct KeyCase {
    const char* what;
    std::uint16_t level;
    LineMove selection;
    std::uint8_t code;
    std::uint8_t shift;
    LineMove expectedSelection;
    LineMove expectedMove; // 0: no move requested
    std::uint16_t expectedPhase;
};

TEST_F(MoveSelectionTest, KeyboardSelectionAndMoveRequests) {
    // Stepping wraps at the board size: J on column 1 gives column 8 on the 8 by 8 board, and on
    // row 1 gives row 12 on the 12 by 12 one. The move requested by M has the selection's
    // direction plus 2, so makeMove(1, 3) asks for makeMove(3, 3) while the selection itself
    // stays.
    const KeyCase cases[] = {
        {"K wraps from the last column", 0, makeMove(1, 8), input::kCodeNextLine, 0, makeMove(1, 1),
         0, kRunning},
        {"J wraps from the first column", 0, makeMove(1, 1), input::kCodePreviousLine, 0,
         makeMove(1, 8), 0, kRunning},
        {"J wraps to row 12 in level 2", 1, makeMove(2, 1), input::kCodePreviousLine, 0,
         makeMove(2, 12), 0, kRunning},
        {"K steps to the next row", 1, makeMove(2, 6), input::kCodeNextLine, 0, makeMove(2, 7), 0,
         kRunning},
        {"space turns a column into its row", 0, makeMove(1, 5), input::kCodeSpace, 0,
         makeMove(2, 5), 0, kRunning},
        {"space turns a row into its column", 0, makeMove(2, 5), input::kCodeSpace, 0,
         makeMove(1, 5), 0, kRunning},
        {"I moves a column up", 0, makeMove(1, 3), input::kCodeMoveForward, 0, makeMove(1, 3),
         makeMove(1, 3), kSliding},
        {"M moves a column down", 0, makeMove(1, 3), input::kCodeMoveBackward, 0, makeMove(1, 3),
         makeMove(3, 3), kSliding},
        {"I moves a row right", 0, makeMove(2, 3), input::kCodeMoveForward, 0, makeMove(2, 3),
         makeMove(2, 3), kSliding},
        {"M moves a row left", 0, makeMove(2, 3), input::kCodeMoveBackward, 0, makeMove(2, 3),
         makeMove(4, 3), kSliding},
        {"Shift makes a band move", 2, makeMove(2, 9), input::kCodeMoveBackward, 2, makeMove(2, 9),
         makeMove(4, 9), kBlockSlide},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        installLevel(c.level);
        g.play.gamePhase = kRunning;
        g.play.currentMove = 0;
        // Has to follow installLevel, which puts the selection back on column 1.
        g.play.keySelection = c.selection;
        // Brings the screen into line with the selection just planted, before the key changes it.
        display::drawSelectionFrames(g);
        g.keyboard.keyMailbox = c.code;
        g.keyboard.shiftState = c.shift;
        input::selectMove(g);
        EXPECT_EQ(g.play.keySelection, c.expectedSelection);
        EXPECT_EQ(g.play.gamePhase, c.expectedPhase);
        EXPECT_EQ(g.keyboard.keyMailbox, 0);
        if (c.expectedMove) {
            EXPECT_EQ(g.play.currentMove, c.expectedMove);
            // The marker of the move's own direction: the far one for M.
            const Rect& r = g.puzzle.level.lineZones[data::lineZoneIndex(
                g.puzzle.level.boardSize, moveDirection(c.expectedMove), moveLine(c.expectedMove))];
            // markerPosition holds the screen offset of the zone's top left corner.
            EXPECT_EQ(g.play.markerPosition, screenOffset(r.x1, r.y1));
        }
    }
}

TEST_F(MoveSelectionTest, ChangingTheSelectionMovesTheFrames) {
    g.play.gamePhase = kRunning;
    display::drawSelectionFrames(g); // column 1: (153, 12) and (153, 173)
    const std::uint16_t oldTop = screenOffset(153, 12);
    const std::uint16_t oldBottom = screenOffset(153, 173);
    // Shows that the frame was there to begin with; without this, the plain marker found
    // afterwards would not prove that selectMove removed anything.
    ASSERT_EQ(g.screen()[oldTop], display::kFrameColour);
    g.keyboard.keyMailbox = input::kCodeNextLine;
    input::selectMove(g);
    // Arrow sprites are indexed by direction less 1, so 0 is the top marker of a column and 2 the
    // bottom one.
    const auto& sprites = *g.puzzle.level.arrowSprites;
    EXPECT_TRUE(showsTiles(sprites[0].normal, oldTop, 16, 16));
    EXPECT_TRUE(showsTiles(sprites[2].normal, oldBottom, 16, 16));
    // Column 2 starts 17 pixels to the right of column 1, at 153 + 17 = 170. The upper frame is
    // probed at its top left corner, the lower one at its bottom left corner, 15 rows below 173.
    EXPECT_EQ(g.screen()[screenOffset(170, 12)], display::kFrameColour);
    EXPECT_EQ(g.screen()[screenOffset(170, 173 + 15)], display::kFrameColour);
}

TEST_F(MoveSelectionTest, KeyboardControls) {
    // In a game Esc stops and "p" pauses; in practice "p" stays in the mailbox, Esc ends it.
    g.play.gamePhase = kRunning;
    g.play.clockRunning = kOn;
    g.keyboard.keyMailbox = 'p';
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kPaused);
    EXPECT_EQ(g.keyboard.keyMailbox, 0);

    // The pause has changed the phase, so the running game is set up again by hand, this time as
    // player 2's turn.
    g.play.gamePhase = kRunning;
    g.play.twoPlayer = kOn;
    g.play.playerTwoTurn = kOn;
    g.keyboard.keyMailbox = input::kCodeEscape;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kIdle);
    EXPECT_EQ(g.play.clockRunning, kOff) << "a stopped turn keeps no clock running";
    EXPECT_EQ(g.play.playerTwoTurn, kOff) << "a stop ends the match";

    g.play.gamePhase = kPractice;
    g.keyboard.keyMailbox = 'p';
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kPractice);
    // The unconsumed code stays until something replaces it, as the Esc planted next does.
    EXPECT_EQ(g.keyboard.keyMailbox, 'p');

    g.keyboard.keyMailbox = input::kCodeEscape;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kIdle);
    // Ending practice by key leaves its command in lastCommand, the value that MouseControls
    // plants to stand for a practice button not yet released.
    EXPECT_EQ(g.play.lastCommand, game::kCommandPractice);
}

TEST_F(MoveSelectionTest, FindSide) {
    struct Case {
        std::uint16_t x, y, direction;
    };
    // Direction 0 means that the point is on no side. Neighbouring points pin the borders: (149,
    // 173) still belongs to the left strip and (150, 173) to the bottom one, while (295, 173) is
    // bottom and the pixel above it is right. At x 300 the top strip holds y 25 and the right
    // strip y 27.
    const Case cases[] = {
        {134, 28, 4},  {149, 173, 4},                // the left strip wins its corners
        {150, 173, 3}, {295, 188, 3}, {295, 173, 3}, // and the bottom strip the next
        {295, 172, 2}, {310, 26, 2},  {300, 27, 2},  {300, 25, 1}, {145, 12, 1},
        {311, 100, 0}, {200, 100, 0}, {133, 100, 0}, {144, 12, 0},
    };
    for (const Case& c : cases) {
        pointAt(c.x, c.y);
        EXPECT_EQ(input::findSide(g), c.direction) << c.x << ", " << c.y;
    }
}

// The flag named right selects which button is pressed; the other is up. An expectedMove of 0
// means that the click hits no marker and the phase stays as it was.
struct ClickCase {
    const char* what;
    std::uint16_t level;
    std::uint16_t x, y;
    bool right;
    LineMove expectedMove;
    std::uint16_t expectedPhase;
};

TEST_F(MoveSelectionTest, MouseOnTheMarkers) {
    // The pairs of near misses fix the edges of the zones: x 310 still hits the right-hand marker
    // of row 1 and 311 does not, and x 237 hits column 10 where 238 does not.
    const ClickCase cases[] = {
        {"left end of row 3", 0, 140, 70, false, makeMove(4, 3), kSliding},
        {"right button on the top of column 6", 0, 245, 20, true, makeMove(1, 6), kBlockSlide},
        {"bottom of column 8", 0, 280, 180, false, makeMove(3, 8), kSliding},
        {"between rows 4 and 5", 0, 140, 100, false, 0, kRunning},
        {"right of the level 2 strip", 1, 311, 30, false, 0, kRunning},
        {"last column of the level 2 strip", 1, 310, 30, false, makeMove(2, 1), kSliding},
        {"narrow column 10 of level 3", 2, 238, 15, false, 0, kRunning},
        {"narrow column 10 of level 3, inside", 2, 237, 15, false, makeMove(1, 10), kSliding},
    };
    mouseMode();
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        installLevel(c.level);
        g.play.gamePhase = kRunning;
        // A stale move, so that a click beside the markers has to clear currentMove to 0 and
        // cannot pass by leaving it untouched.
        g.play.currentMove = makeMove(1, 1);
        pointAt(c.x, c.y);
        g.pointer.leftButton = c.right ? 0 : 0xFF;
        g.pointer.rightButton = c.right ? 0xFF : 0;
        input::selectMove(g);
        EXPECT_EQ(g.play.currentMove, c.expectedMove);
        EXPECT_EQ(g.play.gamePhase, c.expectedPhase);
        // A left click is used up even when it hits nothing. The right button is checked just for
        // the case where it makes a move.
        EXPECT_EQ(g.pointer.leftButton, 0);
        if (c.right && c.expectedMove) {
            EXPECT_EQ(g.pointer.rightButton, 0);
        }
    }
}

TEST_F(MoveSelectionTest, AClickedMarkerIsHighlighted) {
    mouseMode();
    g.play.gamePhase = kRunning;
    pointAt(140, 70);
    g.pointer.leftButton = 0xFF;
    input::selectMove(g);
    ASSERT_EQ(g.play.currentMove, makeMove(4, 3));
    // The click at (140, 70) falls inside the 16 by 16 marker whose corner is (134, 65). Index 3
    // below is direction 4, the left-hand marker.
    EXPECT_EQ(g.play.markerPosition, screenOffset(134, 65));
    EXPECT_TRUE(
        showsTiles((*g.puzzle.level.arrowSprites)[3].highlighted, screenOffset(134, 65), 16, 16));
}

TEST_F(MoveSelectionTest, MouseControls) {
    mouseMode();
    // The start button still held from the click that began the game does not stop it.
    g.play.gamePhase = kRunning;
    g.play.lastCommand = game::kCommandStartStop;
    pointAt(70, 100);
    g.pointer.leftButton = 0xFF;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kRunning);
    // Released, then clicked again: the game stops.
    input::selectMove(g);
    // The button was not pressed again before this call, so lastCommand is cleared, and that lets
    // the next press on the same spot count as a new click.
    EXPECT_EQ(g.play.lastCommand, 0);
    g.pointer.leftButton = 0xFF;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kIdle);

    // The clock button pauses a game and does nothing in practice.
    pointAt(10, 55);
    // The phase and the button are planted again before each call, since the call before has
    // changed them.
    g.play.gamePhase = kRunning;
    g.pointer.leftButton = 0xFF;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kPaused);
    g.play.gamePhase = kPractice;
    g.pointer.leftButton = 0xFF;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kPractice);

    // The practice button ends practice, once it has been released since it began it.
    pointAt(80, 125);
    g.play.lastCommand = game::kCommandPractice;
    g.pointer.leftButton = 0xFF;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kPractice);
    // Stands in for the call with the button up that would clear the field, as in the start
    // button's case above.
    g.play.lastCommand = 0;
    g.pointer.leftButton = 0xFF;
    input::selectMove(g);
    EXPECT_EQ(g.play.gamePhase, kIdle);
    const auto& button = data::buttonTable[game::kCommandPractice - 1];
    // Ending practice also has to put the button's unpressed picture back on the screen.
    EXPECT_TRUE(showsTiles(button.normal, button.screen, button.height, button.width));
}

// In keyboard mode these three codes would stop the game, pause it and request a move. Here they
// must neither act nor be taken out of the mailbox.
TEST_F(MoveSelectionTest, MouseModeIgnoresKeys) {
    mouseMode();
    g.play.gamePhase = kRunning;
    // The braced list needs a single element type; a plain 'p' would be a char and the loop would
    // not compile.
    for (std::uint8_t code : {input::kCodeEscape, std::uint8_t{'p'}, input::kCodeMoveForward}) {
        g.keyboard.keyMailbox = code;
        input::selectMove(g);
        EXPECT_EQ(g.play.gamePhase, kRunning);
        EXPECT_EQ(g.keyboard.keyMailbox, code);
    }
}

} // namespace
} // namespace blockshift::testing

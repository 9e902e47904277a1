/*
 * Tests how the mouse and the keyboard turn into commands and what each command does to the game
 * state and its button. Mouse tests hold the pointer on a button's zone and key tests fill the
 * keyboard mailbox, then both call readCommand for one pass; some tests set pendingCommand and
 * call dispatchCommand directly. The lastCommand field keeps a held mouse button from repeating
 * its command, while keys are not held back by it.
 */
#include "game/commands.hpp"

#include "core/level_table.hpp"
#include "core/scrambler.hpp"
#include "data/buttons.hpp"
#include "data/zones.hpp"
#include "game_fixture.hpp"
#include "input/keyboard.hpp"

namespace blockshift::testing {
namespace {

class CommandsTest : public GameTest {
  protected:
    bool buttonLooks(std::uint16_t command, bool pressed) {
        // Commands count from 1, the button table and the hot zones from 0.
        const auto& b = data::buttonTable[command - 1];
        return showsTiles(pressed ? b.pressed : b.normal, b.screen, b.height, b.width);
    }

    // One idle pass with the left button held on the button of `command`.
    void holdOn(std::uint16_t command) {
        const Rect& zone = data::hotZones[command - 1];
        // Points at a corner of the zone, so its edges must count as part of the button.
        pointAt(zone.x1, zone.y2);
        g.pointer.leftButton = 0xFF;
        game::readCommand(g);
    }

    void release() {
        g.pointer.leftButton = 0;
        game::readCommand(g);
    }

    void key(std::uint8_t code) {
        g.keyboard.keyMailbox = code;
        game::readCommand(g);
    }
};

// The clock command is a switch, so a repeat would show: three passes with the button held must
// leave it as one press does. Only letting go clears lastCommand and lets the next press through.
TEST_F(CommandsTest, AHeldButtonGivesItsCommandOnce) {
    mouseMode();
    holdOn(game::kCommandClock);
    holdOn(game::kCommandClock);
    holdOn(game::kCommandClock);
    EXPECT_EQ(g.play.clockOff, kOn);
    EXPECT_TRUE(buttonLooks(game::kCommandClock, true));
    release();
    EXPECT_EQ(g.play.lastCommand, 0);
    holdOn(game::kCommandClock);
    EXPECT_EQ(g.play.clockOff, kOff);
    EXPECT_TRUE(buttonLooks(game::kCommandClock, false));
}

// Only the latest command is remembered. Passing over the two-player button therefore replaces the
// clock's record, and returning to the clock switches it a second time without a release.
TEST_F(CommandsTest, DraggingOntoAnotherButtonGivesItsCommand) {
    mouseMode();
    holdOn(game::kCommandClock);
    holdOn(game::kCommandTwoPlayer);
    EXPECT_EQ(g.play.twoPlayer, kOn);
    holdOn(game::kCommandClock);
    EXPECT_EQ(g.play.clockOff, kOff) << "back on the clock button, it switches again";
    // Off every button the record is cleared, so coming back gives the command again.
    pointAt(200, 100);
    g.pointer.leftButton = 0xFF;
    game::readCommand(g);
    EXPECT_EQ(g.play.lastCommand, 0);
    holdOn(game::kCommandClock);
    EXPECT_EQ(g.play.clockOff, kOn);
}

TEST_F(CommandsTest, KeysGiveTheirCommandsEveryTime) {
    // Three presses switch the clock off, on and off again; if repeated keys were dropped after
    // the first press or the second, the end state would have to be told apart by other means, so
    // the mailbox checks below follow.
    key('t');
    key('t');
    key('t');
    EXPECT_EQ(g.play.clockOff, kOn);
    key('p');
    EXPECT_EQ(g.play.twoPlayer, kOn);
    EXPECT_TRUE(buttonLooks(game::kCommandTwoPlayer, true));
    // A code that is no command stays for whoever reads the mailbox next.
    for (std::uint8_t code : {input::kCodeMoveForward, std::uint8_t{'x'}, input::kCodeEnter}) {
        key(code);
        EXPECT_EQ(g.keyboard.keyMailbox, code);
    }
    key(input::kCodeSpace);
    EXPECT_EQ(g.play.gamePhase, kRunning);
    EXPECT_EQ(g.keyboard.keyMailbox, 0);
}

// 0 means the key has no command. Case matters: d gives 9, D gives nothing.
TEST_F(CommandsTest, KeyTable) {
    const std::pair<std::uint8_t, std::uint16_t> keys[] = {
        {'1', 1}, {'2', 2}, {'3', 3},  {'4', 4},  {' ', 5},  {'t', 6},  {'+', 7},
        {'-', 8}, {'d', 9}, {'p', 10}, {'!', 11}, {'h', 12}, {'s', 13}, {'l', 14},
        {'a', 0}, {'R', 0}, {'D', 0},  {'I', 0},  {'5', 0},
    };
    for (auto [code, command] : keys) EXPECT_EQ(game::commandOfKey(code), command) << code;
}

// The count stays within 0 and 9999, yet a press at either limit still makes a new board from the
// target.
TEST_F(CommandsTest, ScrambleCountStopsAtItsLimitsButScramblesAnew) {
    struct Case {
        std::uint16_t from, command, to;
    };
    for (const Case c :
         {Case{9999, game::kCommandScrambleUp, 9999}, Case{10, game::kCommandScrambleUp, 11},
          Case{10, game::kCommandScrambleDown, 9}, Case{0, game::kCommandScrambleDown, 0}}) {
        SCOPED_TRACE(c.command == game::kCommandScrambleUp ? "plus" : "minus");
        g.puzzle.scrambleCount = c.from;
        Board expected{};
        core::loadTarget(expected, 0);
        // Works on a copy of the generator, so the game's own is still in the same state when the
        // command scrambles. The expected board has to be made before the dispatch, with the tick
        // count of that moment.
        auto random = g.puzzle.random;
        core::scrambleBoard(expected, 0, c.to, random, g.clock.tickCount);
        const std::uint64_t before = pc.refreshes();
        g.play.pendingCommand = c.command;
        game::dispatchCommand(g);
        EXPECT_EQ(g.puzzle.scrambleCount, c.to);
        EXPECT_EQ(g.puzzle.currentBoard, expected);
        // The command lasts a fixed number of screen refreshes, after which its button is back to
        // normal.
        EXPECT_EQ(pc.refreshes() - before, game::kScrambleRepeatFrames);
        EXPECT_TRUE(buttonLooks(c.command, false));
    }
    // Relies on the case with a count of 0 being the last in the list.
    EXPECT_EQ(g.puzzle.currentBoard, core::levelTarget(0)) << "no scramble moves at a count of 0";
}

TEST_F(CommandsTest, StartAndStop) {
    key(input::kCodeSpace);
    EXPECT_EQ(g.play.gamePhase, kRunning);
    EXPECT_TRUE(buttonLooks(game::kCommandStartStop, true));
    g.play.clockRunning = kOn;
    g.play.twoPlayer = kOn;
    g.play.playerTwoTurn = kOn;
    g.play.pendingCommand = game::kCommandStartStop;
    // The same command stops a running game. It clears the clock and the turn but not the
    // two-player mode.
    game::dispatchCommand(g);
    EXPECT_EQ(g.play.gamePhase, kIdle);
    EXPECT_EQ(g.play.clockRunning, kOff);
    EXPECT_EQ(g.play.playerTwoTurn, kOff);
    EXPECT_EQ(g.play.twoPlayer, kOn) << "the mode stays; the next start begins with player 1";
    EXPECT_TRUE(buttonLooks(game::kCommandStartStop, false));
}

// The turn is reset both when the mode is switched on and when it is switched off.
TEST_F(CommandsTest, TwoPlayerAlwaysBeginsWithPlayerOne) {
    g.play.playerTwoTurn = kOn;
    key('p');
    EXPECT_EQ(g.play.playerTwoTurn, kOff);
    g.play.playerTwoTurn = kOn;
    key('p');
    EXPECT_EQ(g.play.twoPlayer, kOff);
    EXPECT_EQ(g.play.playerTwoTurn, kOff);
}

// The first press only arms the quit. The clock and scramble commands leave it armed, but setting
// up another level disarms it, so the next press merely arms it again.
TEST_F(CommandsTest, QuitNeedsTwoPressesWithNoLevelChangeBetween) {
    key(input::kCodeEscape);
    EXPECT_EQ(g.play.quitArmed, kOn);
    EXPECT_EQ(g.play.gamePhase, kIdle);
    EXPECT_TRUE(buttonLooks(game::kCommandQuit, true));
    key('t');
    key('+');
    key(input::kCodeEscape);
    EXPECT_EQ(g.play.gamePhase, kQuit);

    // Undoes the quit by hand so that the second half starts unarmed and idle.
    g.play.gamePhase = kIdle;
    g.play.quitArmed = kOff;
    key(input::kCodeEscape);
    key('2');
    EXPECT_EQ(g.play.quitArmed, kOff);
    EXPECT_TRUE(buttonLooks(game::kCommandQuit, false)) << "the level picture's button";
    key(input::kCodeEscape);
    EXPECT_EQ(g.play.gamePhase, kIdle);
    EXPECT_EQ(g.play.quitArmed, kOn);
}

TEST_F(CommandsTest, TheInstalledLevelIsNotSetUpAgain) {
    installLevel(1);
    key('+');
    // A recognisable record and a count of 11 instead of 10 would both be lost if the level were
    // set up again, as the step to level 3 then shows.
    g.records.bestTimes[0] = {0, 0, 42};
    const Board board = g.puzzle.currentBoard;
    key('2');
    EXPECT_EQ(g.puzzle.currentBoard, board);
    EXPECT_EQ(g.puzzle.scrambleCount, 11);
    EXPECT_EQ(g.records.bestTimes[0][2], 42);
    key('3');
    EXPECT_EQ(g.puzzle.levelIndex, 2);
    EXPECT_EQ(g.puzzle.scrambleCount, 10);
    EXPECT_EQ(g.records.bestTimes[0][0], 1);
}

} // namespace
} // namespace blockshift::testing

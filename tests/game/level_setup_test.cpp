/*
 * Plants out-of-date values in the game state, installs a level through the fixture, and checks
 * which values the setup replaces and which it leaves alone. The fixture has already installed
 * level 0 before a test body starts, so what is observed here is a repeated installation. The
 * expected boards are built separately by the core routines and then compared.
 */
#include "game/level_setup.hpp"

#include "core/level_table.hpp"
#include "core/scrambler.hpp"
#include "data/best_times_text.hpp"
#include "data/buttons.hpp"
#include "game/commands.hpp"
#include "game_fixture.hpp"
#include "records/best_times.hpp"

namespace blockshift::testing {
namespace {

using LevelSetUpTest = GameTest;

TEST_F(LevelSetUpTest, EveryLevelStartsFromTenRandomMovesOfItsTarget) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        g.puzzle.scrambleCount = 77;
        g.play.keySelection = makeMove(2, 5);
        g.play.quitArmed = kOn;
        g.records.bestTimes[0] = {0, 0, 1};
        g.records.bestTimesText[data::kBestNameAt] = 'x';
        Board expected{};
        core::loadTarget(expected, level);
        // A copy, taken before installLevel, so that the scramble below repeats the setup's random
        // draws without advancing the game's own generator.
        auto random = g.puzzle.random;
        core::scrambleBoard(expected, level, 10, random, g.clock.tickCount);

        installLevel(level);
        EXPECT_EQ(g.puzzle.currentBoard, expected);
        const unsigned n = g.puzzle.level.boardSize;
        EXPECT_EQ(n, 8 + 4 * level);
        // The board array keeps 20 cells to a row whatever the level. On the 8 by 8 board, index 8
        // is row 0, column 8 and must be 0, while index 20 is row 1, column 0 and belongs to the
        // board. The 20 by 20 board has no cells outside it.
        for (unsigned i = 0; i < 400; ++i)
            if (i / 20 >= n || i % 20 >= n) {
                ASSERT_EQ(g.puzzle.currentBoard[i], 0) << i;
            }
        EXPECT_EQ(g.puzzle.scrambleCount, 10);
        EXPECT_EQ(g.play.keySelection, makeMove(1, 1));
        EXPECT_EQ(g.play.quitArmed, kOff);
        EXPECT_EQ(g.records.bestTimes, records::kDefaultBestTimes);
        EXPECT_EQ(g.records.bestTimesText[data::kBestNameAt], 't');
    }
}

TEST_F(LevelSetUpTest, SettingButtonsShowTheirSettings) {
    g.play.clockOff = kOn;
    g.play.twoPlayer = kOn;
    installLevel(2);
    for (std::uint16_t command : {game::kCommandClock, game::kCommandTwoPlayer}) {
        // Commands count from 1, the table from 0.
        const auto& b = data::buttonTable[command - 1];
        EXPECT_TRUE(showsTiles(b.pressed, b.screen, b.height, b.width)) << command;
    }
}

TEST_F(LevelSetUpTest, KeepsTheTurnAndTheMatch) {
    g.play.gamePhase = kRunning;
    g.play.moveCount = 17;
    g.play.playerTwoTurn = kOn;
    g.clock.minutes = 3;
    g.puzzle.matchBoard[0] = 9;
    installLevel(3);
    EXPECT_EQ(g.play.gamePhase, kRunning);
    EXPECT_EQ(g.play.moveCount, 17);
    EXPECT_EQ(g.play.playerTwoTurn, kOn);
    EXPECT_EQ(g.clock.minutes, 3);
    EXPECT_EQ(g.puzzle.matchBoard[0], 9);
}

// Index 4 is the first one past the valid range of 0 to 3.
TEST_F(LevelSetUpTest, AnIndexOutsideTheFourLevelsChangesNothing) {
    const FrameBuffer screen = g.screen();
    const Board board = g.puzzle.currentBoard;
    g.puzzle.scrambleCount = 5;
    installLevel(4);
    EXPECT_EQ(g.screen(), screen);
    EXPECT_EQ(g.puzzle.currentBoard, board);
    EXPECT_EQ(g.puzzle.scrambleCount, 5);
}

} // namespace
} // namespace blockshift::testing

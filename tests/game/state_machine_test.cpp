/*
 * Runs whole routines of the game flow, from band move to pause and end of turn, and checks both
 * the state they leave and the frames they show on the way. Since these routines return only when
 * they are done, keys are scheduled on the host beforehand and a present callback watches the
 * screen meanwhile. Boards are prepared as a target with a few lines rotated, so that a known move
 * solves them or fails to.
 */
#include "game/state_machine.hpp"

#include <vector>

#include "core/level_table.hpp"
#include "core/rotation.hpp"
#include "data/levels.hpp"
#include "game/commands.hpp"
#include "game_fixture.hpp"
#include "records/best_times.hpp"

namespace blockshift::testing {
namespace {

// Helpers for the 12 by 12 board, which is level index 1. Rows are counted from 1 here and in
// lineZoneIndex, but from 0 in rotateLine, hence the row - 1.
class StateMachineTest : public GameTest {
  protected:
    // Level 2's target with the given rows (from 1) rotated one block to the left.
    Board level2WithRowsLeft(std::initializer_list<unsigned> rows) {
        Board b{};
        core::loadTarget(b, 1);
        for (unsigned row : rows) core::rotateLine(b, 1, 4, static_cast<std::uint16_t>(row - 1));
        return b;
    }

    // Which of level 2's rows 5 to 8 shows its right-hand marker highlighted, 0 if none.
    unsigned highlightedRow(const FrameBuffer& frame) {
        // Index 1 is direction 2, the marker at the right end of a row. A row counts as lit when
        // its whole zone, corners included, matches the highlighted sprite; one differing pixel
        // ends the comparison.
        const std::uint16_t sprite = (*g.puzzle.level.arrowSprites)[1].highlighted;
        for (unsigned row = 5; row <= 8; ++row) {
            const Rect& r = g.puzzle.level.lineZones[data::lineZoneIndex(12, 2, row)];
            bool lit = true;
            for (unsigned y = r.y1; y <= r.y2 && lit; ++y)
                for (unsigned x = r.x1; x <= r.x2 && lit; ++x)
                    lit = frame[screenOffset(x, y)] ==
                          g.pictures.tileSheet[sprite + 320 * (y - r.y1) + (x - r.x1)];
            if (lit) return row;
        }
        return 0;
    }

    // The delay counts from the moment of this call, not from the previous key: delays of 5 and 20
    // given together put the second key 15 refreshes after the first. Call it before the routine
    // that waits for the key.
    void keyAfter(std::uint64_t refreshes, std::uint8_t scan, std::uint8_t ch) {
        host.key(pc.refreshes() + refreshes, {scan, ch});
    }
};

TEST_F(StateMachineTest, BandMoveSlidesLinesFiveToEightInOrderAndTestsOnceAtTheEnd) {
    installLevel(1);
    std::vector<unsigned> order;
    host.onPresent([&](std::uint64_t, const FrameBuffer& frame, const platform::DacPalette&, bool) {
        const unsigned row = highlightedRow(frame);
        // A slide spans many frames, so a row is noted when it differs from the last one noted. A
        // row lit again after another would show up as an extra entry.
        if (row && (order.empty() || order.back() != row)) order.push_back(row);
    });

    // Only row 5 out of place: the band move solves it with its first line, then moves rows
    // 6 to 8 away, so a test after every line would wrongly end the game.
    g.puzzle.currentBoard = level2WithRowsLeft({5});
    g.play.gamePhase = kBlockSlide;
    // Row 7 stands for its whole band of four, rows 5 to 8; row 5 in the second half of the test
    // names the same band.
    g.play.currentMove = makeMove(2, 7);
    g.play.moveCount = 3;
    const std::uint64_t before = pc.refreshes();
    game::blockSlide(g, true);
    EXPECT_EQ(order, (std::vector<unsigned>{5, 6, 7, 8}));
    EXPECT_EQ(g.play.moveCount, 7);
    EXPECT_EQ(g.play.gamePhase, kRunning);
    // 201 refreshes in all: 50 for each of the four lines and one more.
    EXPECT_EQ(pc.refreshes() - before, 4u * 50 + 1);
    // Row 5 was one block to the left and the move to the right brings it home. Rows 6 to 8
    // started in place, so they end one block to the right of the target.
    Board expected = core::levelTarget(1);
    for (unsigned row : {6, 7, 8})
        core::rotateLine(expected, 1, 2, static_cast<std::uint16_t>(row - 1));
    EXPECT_EQ(g.puzzle.currentBoard, expected);

    // Now the four rows are all one block off, so the board is solved after the last line and the
    // game finishes.
    g.puzzle.currentBoard = level2WithRowsLeft({5, 6, 7, 8});
    g.play.currentMove = makeMove(2, 5);
    game::blockSlide(g, true);
    EXPECT_EQ(g.play.gamePhase, kFinished);
}

TEST_F(StateMachineTest, PracticeBandMoveIsCountedWithoutTheSolvedTest) {
    installLevel(1);
    g.puzzle.currentBoard = level2WithRowsLeft({9, 10, 11, 12});
    g.play.gamePhase = kBlockSlide;
    g.play.currentMove = makeMove(2, 12);
    // With false the phase returns to practice although the board now equals the target; with true
    // the same result would finish the game.
    game::blockSlide(g, false);
    EXPECT_EQ(g.puzzle.currentBoard, core::levelTarget(1));
    EXPECT_EQ(g.play.gamePhase, kPractice);
    EXPECT_EQ(g.play.moveCount, 4);
}

TEST_F(StateMachineTest, PauseShowsOnlyItsTextAndRestoresTheScreenExactly) {
    mouseMode();
    game::runningEntry(g);
    const FrameBuffer before = g.screen();
    FrameBuffer paused{};
    host.onPresent([&](std::uint64_t, const FrameBuffer& frame, const platform::DacPalette&, bool) {
        // Overwritten at each present, so it ends as the last frame shown before pauseGame
        // returns.
        paused = frame;
    });
    g.play.gamePhase = kPaused;
    keyAfter(10, 0x39, ' ');
    game::pauseGame(g);
    EXPECT_EQ(g.screen(), before);
    EXPECT_EQ(g.play.clockRunning, kOn);
    EXPECT_EQ(g.play.gamePhase, kRunning);
    for (unsigned y = 0; y < 200; ++y)
        for (unsigned x = 0; x < 320; ++x)
            if (x < 105 || x > 200 || y < 95 || y > 103) {
                ASSERT_EQ(paused[screenOffset(x, y)], 0) << x << ", " << y;
            }
    // A blank frame would pass the loop above, so the middle row of the text area must hold at
    // least one lit pixel.
    bool ink = false;
    for (unsigned x = 105; x <= 200; ++x) ink |= paused[screenOffset(x, 99)] != 0;
    EXPECT_TRUE(ink);
}

TEST_F(StateMachineTest, PlayerOnesEndHandsTheSameBoardToPlayerTwo) {
    g.play.twoPlayer = kOn;
    core::loadTarget(g.puzzle.matchBoard, 0);
    // Makes the stored board differ from the solved one in currentBoard, so that the comparison
    // after finishTurn proves a real copy.
    core::rotateLine(g.puzzle.matchBoard, 0, 1, 3);
    core::loadTarget(g.puzzle.currentBoard, 0);
    g.clock.seconds = 40;
    // A second in progress; the hand-over must reload the divider to 18, giving player 2 a whole
    // first second.
    g.clock.tickDivider = 5;
    const FrameBuffer before = g.screen();
    keyAfter(5, 0x1C, 0x0D);  // ends the end picture
    keyAfter(20, 0x1C, 0x0D); // an empty name for the new best time
    // True means that another turn follows; the test below gets false after player 2's turn.
    EXPECT_TRUE(game::finishTurn(g));
    EXPECT_EQ(g.play.playerTwoTurn, kOn);
    EXPECT_EQ(g.puzzle.currentBoard, g.puzzle.matchBoard);
    EXPECT_EQ(g.play.gamePhase, kRunning);
    EXPECT_EQ(g.clock.tickDivider, 18);
    EXPECT_EQ(g.clock.seconds, 40) << "player 2 counts down from player 1's time";
    EXPECT_EQ(g.records.bestTimes[0], (std::array<std::uint8_t, 3>{0, 0, 40}));
    EXPECT_EQ(g.screen(), before);
}

TEST_F(StateMachineTest, ACountdownAtZeroShowsTheSecondPictureAndRanksNinetyNineHours) {
    g.play.twoPlayer = kOn;
    g.play.playerTwoTurn = kOn;
    g.play.timedOut = kOn;
    g.play.clockRunning = kOn;
    bool secondPicture = false;
    host.onPresent([&](std::uint64_t, const FrameBuffer& frame, const platform::DacPalette&, bool) {
        bool same = true;
        // The second picture is 160 by 97 pixels, starts at row 97 of the sheet and is shown with
        // its corner at (80, 50). It is enough that one presented frame contains it.
        for (unsigned y = 0; y < 97 && same; ++y)
            for (unsigned x = 0; x < 160 && same; ++x)
                same = frame[screenOffset(80 + x, 50 + y)] ==
                       g.pictures.winSheet[screenOffset(x, 97 + y)];
        secondPicture |= same;
    });
    keyAfter(5, 0x1C, 0x0D);
    keyAfter(20, 0x1C, 0x0D); // ends the best-times table, since 99:00:00 does not enter
    EXPECT_FALSE(game::finishTurn(g));
    EXPECT_TRUE(secondPicture);
    EXPECT_EQ(g.clock.hours, 99);
    EXPECT_EQ(g.play.clockRunning, kOff);
    EXPECT_EQ(g.play.playerTwoTurn, kOff);
    EXPECT_EQ(g.records.bestTimes, records::kDefaultBestTimes);
}

} // namespace
} // namespace blockshift::testing

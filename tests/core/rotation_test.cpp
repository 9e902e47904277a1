/*
 * Checks rotateLine against a separately written model of a move: a cyclic shift by four cells of
 * one line within the n x n square of a 20 x 20 board. Directions 1 and 3 move a column up and
 * down, 2 and 4 move a row right and left. The sweeps take their cases from everyMove and compare
 * whole boards, so a change outside the line fails too. Further tests use chosen moves and
 * arguments that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixtures.hpp"
#include "core/rotation.hpp"
#include "data/targets.hpp"

namespace blockshift::core {
namespace {

using testing_boards::distinctBoard;

std::size_t cellOf(unsigned direction, unsigned line, unsigned k) {
    return (direction == 1 || direction == 3) ? k * 20 + line : line * 20 + k;
}

// Swaps 1 with 3 and 2 with 4: for 4, 5 % 4 + 1 = 2.
unsigned opposite(unsigned direction) {
    return (direction + 1) % 4 + 1;
}

// level and line count from 0, direction from 1.
struct Move {
    std::uint16_t level, direction, line;
};

// Four directions times 8 + 12 + 16 + 20 lines make 224 moves.
std::vector<Move> everyMove() {
    std::vector<Move> moves;
    for (std::uint16_t level = 0; level < 4; ++level)
        for (std::uint16_t d = 1; d <= 4; ++d)
            for (std::uint16_t l = 0; l < data::levelBoardSize(level); ++l)
                moves.push_back({level, d, l});
    return moves;
}

std::string describe(const Move& m) {
    return "level " + std::to_string(m.level + 1) + " direction " + std::to_string(m.direction) +
           " line " + std::to_string(m.line);
}

TEST(RotateLine, EveryMoveShiftsItsLineByFourCellsAndNothingElse) {
    for (const auto& [level, d, line] : everyMove()) {
        SCOPED_TRACE(describe({level, d, line}));
        const unsigned n = data::levelBoardSize(level);
        const Board before = distinctBoard();
        Board b = before;
        rotateLine(b, level, d, line);

        // Starting from a full copy makes every cell off the line expected to stay as it was.
        Board expected = before;
        for (unsigned k = 0; k < n; ++k) {
            // Up and left fetch from four cells further on, down and right from four cells back.
            // Adding n first keeps the unsigned difference from going below zero: n = 12, k = 1
            // gives 9.
            const unsigned from = (d == 1 || d == 4) ? (k + 4) % n : (k + n - 4) % n;
            // Reads from before, since expected may already hold a new value in the source cell.
            expected[cellOf(d, line, k)] = before[cellOf(d, line, from)];
        }
        EXPECT_EQ(b, expected);
    }
}

TEST(RotateLine, EveryMoveIsUndoneByTheOppositeMove) {
    for (const auto& [level, d, line] : everyMove()) {
        SCOPED_TRACE(describe({level, d, line}));
        Board b = distinctBoard();
        rotateLine(b, level, d, line);
        // Without this, a rotateLine that did nothing would pass.
        EXPECT_NE(b, distinctBoard());
        rotateLine(b, level, static_cast<std::uint16_t>(opposite(d)), line);
        EXPECT_EQ(b, distinctBoard());
    }
}

TEST(RotateLine, EveryMoveMadeQuarterNTimesRestores) {
    for (const auto& [level, d, line] : everyMove()) {
        SCOPED_TRACE(describe({level, d, line}));
        // One move carries the line by a block of four, so n / 4 moves bring it full circle, 5 for
        // n = 20. The loop makes one fewer and expects a changed board after each.
        const unsigned repeats = data::levelBoardSize(level) / 4;
        Board b = distinctBoard();
        for (unsigned i = 1; i < repeats; ++i) {
            rotateLine(b, level, d, line);
            EXPECT_NE(b, distinctBoard()) << "after " << i;
        }
        rotateLine(b, level, d, line);
        EXPECT_EQ(b, distinctBoard());
    }
}

TEST(RotateLine, LevelOneOppositeDirectionsGiveTheSameResult) {
    for (std::uint16_t line = 0; line < 8; ++line) {
        Board up = distinctBoard(), down = distinctBoard(), left = distinctBoard(),
              right = distinctBoard();
        // With n = 8 a shift by four is half the line, so both ways round end in the same place.
        rotateLine(up, 0, 1, line);
        rotateLine(down, 0, 3, line);
        rotateLine(left, 0, 4, line);
        rotateLine(right, 0, 2, line);
        EXPECT_EQ(up, down);
        EXPECT_EQ(left, right);
    }
}

TEST(RotateLine, LevelTwoColumnZeroUp) {
    const Board before = distinctBoard();
    Board b = before;
    rotateLine(b, 1, 1, 0);
    for (unsigned r = 0; r < 8; ++r) EXPECT_EQ(b[r * 20], before[(r + 4) * 20]) << r;
    for (unsigned r = 8; r < 12; ++r) EXPECT_EQ(b[r * 20], before[(r - 8) * 20]) << r;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (i % 20 != 0 || i >= 12 * 20) {
            EXPECT_EQ(b[i], before[i]) << i;
        }
}

TEST(RotateLine, LastRowRightWrapsItsLastFourCellsToTheStart) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        const unsigned n = data::levelBoardSize(level);
        const Board before = distinctBoard();
        Board b = before;
        rotateLine(b, level, 2, static_cast<std::uint16_t>(n - 1));
        const std::size_t row = (n - 1) * 20;
        // For n = 12, columns 0 to 3 receive the old columns 8 to 11.
        for (unsigned c = 0; c < 4; ++c) EXPECT_EQ(b[row + c], before[row + n - 4 + c]);
        for (unsigned c = 4; c < n; ++c) EXPECT_EQ(b[row + c], before[row + c - 4]);
    }
}

TEST(RotateLine, RefusedArgumentsLeaveTheBoardUnchanged) {
    const Move refused[] = {
        {0, 0, 0},  {0, 5, 0},      {3, 0xFFFF, 3}, // no such direction
        {4, 1, 0},  {0xFFFF, 2, 0},                 // no such level
        {0, 1, 8},  {0, 2, 19},     {1, 3, 12},     // outside the square, inside the board
        {3, 1, 20}, {3, 4, 0xFFFF},                 // outside the board
    };
    for (const auto& m : refused) {
        Board b = distinctBoard();
        rotateLine(b, m.level, m.direction, m.line);
        // A refused call returns no status, so the untouched board is what shows the refusal.
        EXPECT_EQ(b, distinctBoard()) << m.level << " " << m.direction << " " << m.line;
    }
}

} // namespace
} // namespace blockshift::core

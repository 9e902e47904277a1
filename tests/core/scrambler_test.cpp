/*
 * Checks how scrambleBoard turns random words into line moves. One helper plants a chosen word in
 * a source; another scrambles once with it and finds the move by comparing the board with the
 * results of rotateLine. The direction and line tests build on these two. The others run whole
 * scrambles and look at the board and the source, whose state carries over from one scramble to
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "board_fixtures.hpp"
#include "core/level_table.hpp"
#include "core/rotation.hpp"
#include "core/scrambler.hpp"
#include "data/targets.hpp"

namespace blockshift::core {
namespace {

using testing_boards::distinctBoard;

// A source whose next draw at tick 0 (offset 1) is `word`.
RandomSource yielding(std::uint16_t word) {
    RandomSource s;
    s.randomIndex = 0;
    // Low byte first, the order in which a draw reads it: 0x0105 puts 0x05 at offset 1 and 0x01 at
    // offset 2.
    s.table[1] = static_cast<std::uint8_t>(word & 0xFF);
    s.table[2] = static_cast<std::uint8_t>(word >> 8);
    return s;
}

// The move a single random word makes, found by trying every move on a board of distinct cells;
// the first in direction order when several give the same board (level 1).
struct Found {
    std::uint16_t direction = 0, line = 0;
    // 1 means the move is unique; 0 means none fitted, and direction then stays 0, which is no
    // valid direction.
    int matches = 0;
};

Found moveMadeBy(std::uint16_t level, std::uint16_t word) {
    Board scrambled = distinctBoard();
    RandomSource s = yielding(word);
    // One move at tick 0 draws exactly the planted word.
    scrambleBoard(scrambled, level, 1, s, 0);
    Found found;
    for (std::uint16_t d = 1; d <= 4; ++d)
        for (std::uint16_t l = 0; l < data::levelBoardSize(level); ++l) {
            Board b = distinctBoard();
            rotateLine(b, level, d, l);
            if (b != scrambled) continue;
            // The first hit sets the move with a count of 0, which the next line raises to 1;
            // later hits add to the count without replacing the move.
            if (found.matches == 0) found = {d, l, 0};
            ++found.matches;
        }
    return found;
}

TEST(ScrambleBoard, CountZeroLeavesBoardAndSourceAlone) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        Board b;
        loadTarget(b, level);
        RandomSource s;
        const RandomSource before = s;
        // With this tick even one stray draw would move the index and alter the table.
        scrambleBoard(b, level, 0, s, 1234);
        EXPECT_EQ(b, levelTarget(level));
        EXPECT_EQ(s.randomIndex, before.randomIndex);
        EXPECT_EQ(s.table, before.table);
    }
}

TEST(ScrambleBoard, UnknownLevelChangesNothing) {
    Board b = distinctBoard();
    RandomSource s;
    scrambleBoard(b, 4, 50, s, 7);
    EXPECT_EQ(b, distinctBoard());
    // The level must be refused before drawing: 50 draws with a stride of 8 would leave the index
    // at 400.
    EXPECT_EQ(s.randomIndex, 0);
}

TEST(ScrambleBoard, BitsEightAndNineChooseTheDirection) {
    struct Case {
        std::uint16_t word, direction, line;
    };
    // Bits 5 to 7 and 10 to 15 play no part.
    const Case cases[] = {
        {0x0003, 1, 3}, {0x0105, 2, 5}, {0x0206, 3, 6}, {0x0307, 4, 7},
        {0xFCE3, 1, 3}, {0xFDE5, 2, 5}, {0xFEE6, 3, 6}, {0xFFE7, 4, 7},
    };
    for (const auto& c : cases) {
        const Found f = moveMadeBy(3, c.word);
        EXPECT_EQ(f.matches, 1) << std::hex << c.word;
        EXPECT_EQ(f.direction, c.direction) << std::hex << c.word;
        EXPECT_EQ(f.line, c.line) << std::hex << c.word;
    }
}

TEST(ScrambleBoard, LowFiveBitsModuloNFavourTheLowLines) {
    struct Case {
        std::uint16_t level;
        unsigned lowLines, lowCount, highCount; // lines below lowLines come up lowCount times in 32
    };
    const Case cases[] = {{0, 8, 4, 4}, {1, 8, 3, 2}, {2, 16, 2, 2}, {3, 12, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level + 1);
        std::map<std::uint16_t, unsigned> lines;
        for (std::uint16_t v = 0; v < 32; ++v) {
            // On level 1 left and right give the same board, but the search tries 2 before 4, so
            // direction 2 is expected there as well.
            const Found f = moveMadeBy(c.level, static_cast<std::uint16_t>(0x0100 | v)); // right
            ASSERT_EQ(f.direction, 2) << v;
            EXPECT_EQ(f.line, v % data::levelBoardSize(c.level)) << v;
            ++lines[f.line];
        }
        // The loop below visits just the lines that occurred, so this size check is what catches a
        // line never chosen.
        ASSERT_EQ(lines.size(), data::levelBoardSize(c.level));
        for (const auto& [line, count] : lines)
            EXPECT_EQ(count, line < c.lowLines ? c.lowCount : c.highCount) << "line " << line;
    }
}

TEST(ScrambleBoard, KeepsEveryColourAndTheZerosOutsideTheSquare) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(level + 1);
        const unsigned n = data::levelBoardSize(level);
        Board b;
        loadTarget(b, level);
        RandomSource s;
        scrambleBoard(b, level, 9999, s, 0x2B7);
        EXPECT_NE(b, levelTarget(level));
        std::array<unsigned, 256> before{}, after{};
        for (std::size_t i = 0; i < b.size(); ++i) {
            ++before[levelTarget(level)[i]];
            ++after[b[i]];
            if (i / 20 >= n || i % 20 >= n) {
                EXPECT_EQ(b[i], 0) << i;
            }
        }
        // Equal counts for all 256 values mean that cells were moved about but none lost, doubled
        // or recoloured.
        EXPECT_EQ(before, after);
    }
}

TEST(ScrambleBoard, EqualSourcesAndTicksGiveEqualBoards) {
    Board a, b;
    loadTarget(a, 2);
    loadTarget(b, 2);
    // Two separate sources in the same starting state, so the first scramble cannot influence the
    // second.
    RandomSource sa, sb;
    scrambleBoard(a, 2, 10, sa, 500);
    scrambleBoard(b, 2, 10, sb, 500);
    EXPECT_EQ(a, b);
    // The source moved on: the next scramble of the same target at the same tick differs.
    Board c;
    loadTarget(c, 2);
    scrambleBoard(c, 2, 10, sa, 500);
    EXPECT_NE(c, a);
}

} // namespace
} // namespace blockshift::core

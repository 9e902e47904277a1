/*
 * Checks the two pictures of a board: the big view, which draws a tile from the sheet for each
 * cell, and the small view, which paints the cell's value itself as a colour. The expected screens
 * are built from a small geometry table and compared whole, so stray pixels count as errors too.
 * Boards have 20 cells per row in memory at every level, of which only the first N rows and
 * columns belong to the level. A level must be installed before drawing, since the views take
 * level and sheet from the game.
 */
#include "display/board_views.hpp"

#include <gtest/gtest.h>

#include "data/targets.hpp"
#include "data/tiles.hpp"
#include "fixture.hpp"

namespace blockshift::display {
namespace {

using testing::GameOnPc;

// Where the two views put a level's cells, independently of the block tables.
struct Geometry {
    // blockPitch is the step from one group of four cells to the next; it exceeds four cell
    // pitches where the groups have a wider gap between them.
    unsigned originX, originY, cellSize, cellPitch, blockPitch;
};
constexpr Geometry kSmall[4] = {
    {7, 144, 5, 6, 26}, {6, 143, 3, 4, 18}, {5, 142, 2, 3, 14}, {8, 145, 1, 2, 10}};
// At the third level size and pitch are both 9, so the tiles of a block touch.
constexpr Geometry kBig[4] = {
    {153, 31, 16, 17, 72}, {149, 27, 11, 12, 50}, {147, 25, 9, 9, 38}, {151, 29, 6, 7, 29}};

// The group gives the coarse step and the cell within it the fine one. In the big view of the last
// level, cell 5 lies at 151 + 29 + 7 = 187.
constexpr unsigned cellX(const Geometry& v, unsigned c) {
    return v.originX + c / 4 * v.blockPitch + c % 4 * v.cellPitch;
}
constexpr unsigned cellY(const Geometry& v, unsigned r) {
    return v.originY + r / 4 * v.blockPitch + r % 4 * v.cellPitch;
}

// A board of the level's colours in no block order, with `outside` in the cells beyond N x N.
Board mixedBoard(std::uint16_t level, std::uint8_t outside) {
    const unsigned n = data::levelBoardSize(level);
    const Board& target = data::levelTargets[level];
    Board b;
    b.fill(outside);
    // Each cell is taken from inside the target's square, so its value is a colour the level has a
    // tile for, whatever `outside` is.
    for (unsigned r = 0; r < n; ++r)
        for (unsigned c = 0; c < n; ++c)
            b[r * 20 + c] = target[((r * 7 + c * 3) % n) * 20 + (r + c * 5) % n];
    return b;
}

struct BoardViews : ::testing::Test {
    GameOnPc m;
    // The big view reads its tiles from this sheet, so it must be painted before a test draws.
    void SetUp() override { testing::paintSyntheticTileSheet(m.g.pictures.tileSheet); }
};

TEST_F(BoardViews, SmallViewPaintsEveryCellAtItsPlaceAndNothingElse) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        m.installLevel(level);
        Board board{};
        const unsigned n = data::levelBoardSize(level);
        // Values run from 1 to 250 and so never equal the 0xFF background; a cell that is missed
        // or painted twice as large shows.
        for (unsigned i = 0; i < 400; ++i) board[i] = static_cast<std::uint8_t>(1 + i % 250);
        m.screen().fill(0xFF);
        drawSmallView(m.g, board);

        FrameBuffer expected;
        expected.fill(0xFF);
        const Geometry& v = kSmall[level];
        for (unsigned r = 0; r < n; ++r)
            for (unsigned c = 0; c < n; ++c)
                for (unsigned y = 0; y < v.cellSize; ++y)
                    for (unsigned x = 0; x < v.cellSize; ++x)
                        expected[screenOffset(cellX(v, c) + x, cellY(v, r) + y)] =
                            board[r * 20 + c];
        EXPECT_EQ(testing::countDifferences(m.screen(), expected), 0u) << "level " << level + 1;
    }
}

TEST_F(BoardViews, SmallViewExamples) {
    m.installLevel(0);
    Board board{};
    // Cells 3 and 4 lie on the two sides of a block border: cell 3 starts at 7 + 3 * 6 = 25 and
    // cell 4 at 7 + 26 = 33, not at 31 as the cell pitch alone would give.
    board[0] = 3;
    board[3] = 4;
    board[4] = 5;
    drawSmallView(m.g, board);
    FrameBuffer& fb = m.screen();
    EXPECT_EQ(fb[screenOffset(7, 144)], 3);
    EXPECT_EQ(fb[screenOffset(11, 148)], 3);
    EXPECT_EQ(fb[screenOffset(12, 144)], 0);
    EXPECT_EQ(fb[screenOffset(25, 144)], 4);
    EXPECT_EQ(fb[screenOffset(33, 144)], 5);
    EXPECT_EQ(fb[screenOffset(32, 144)], 0);

    m.installLevel(3);
    fb.fill(0);
    board.fill(9);
    drawSmallView(m.g, board);
    // One-pixel cells at pitch 2 fill every other column, 8 to 14, and the next block starts at 8
    // + 10 = 18, which leaves 15 to 17 empty.
    for (unsigned x : {8u, 10u, 12u, 14u, 18u, 20u}) EXPECT_EQ(fb[screenOffset(x, 145)], 9) << x;
    for (unsigned x : {9u, 11u, 13u, 15u, 16u, 17u, 19u})
        EXPECT_EQ(fb[screenOffset(x, 145)], 0) << x;
}

TEST_F(BoardViews, BigViewDrawsTheTileOfEveryCellAtItsPlace) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        m.installLevel(level);
        const Board board = mixedBoard(level, 0);
        m.screen().fill(0);
        drawBigView(m.g, board);

        // Synthetic pixels are never 0, so 0 stands only for places where nothing was drawn.
        FrameBuffer expected{};
        const Geometry& v = kBig[level];
        const unsigned n = data::levelBoardSize(level);
        for (unsigned r = 0; r < n; ++r)
            for (unsigned c = 0; c < n; ++c) {
                // The table gives the sheet offset of the tile's top-left pixel; further rows are
                // 320 bytes apart.
                const std::uint16_t tile = data::tileTables[level][board[r * 20 + c]];
                for (unsigned y = 0; y < v.cellSize; ++y)
                    for (unsigned x = 0; x < v.cellSize; ++x)
                        expected[screenOffset(cellX(v, c) + x, cellY(v, r) + y)] =
                            m.g.pictures.tileSheet[tile + y * 320 + x];
            }
        EXPECT_EQ(testing::countDifferences(m.screen(), expected), 0u) << "level " << level + 1;
    }
}

TEST_F(BoardViews, BigViewExamplesOfLevelFour) {
    m.installLevel(3);
    Board board{};
    board.fill(3);
    drawBigView(m.g, board);
    const std::uint8_t first = m.g.pictures.tileSheet[screenOffset(168, 38)];
    // Every cell has the same tile, so each left edge shows the same first pixel. The fifth starts
    // at 151 + 29 = 180.
    for (unsigned x : {151u, 158u, 165u, 172u, 180u, 187u})
        EXPECT_EQ(m.screen()[screenOffset(x, 29)], first) << x;
    // Six-pixel tiles at pitch 7 leave one empty column, such as 157; between blocks there are
    // two, 178 and 179.
    for (unsigned x : {157u, 164u, 178u, 179u}) EXPECT_EQ(m.screen()[screenOffset(x, 29)], 0) << x;
}

TEST_F(BoardViews, NothingOutsideTheSquareIsRead) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        m.installLevel(level);
        FrameBuffer views[2];
        for (int i = 0; i < 2; ++i) {
            // The two boards agree inside the square and differ only beyond it, 0 against 26, so a
            // view that read a cell out there would give two different screens.
            const Board board = mixedBoard(level, i == 0 ? 0 : 26);
            m.screen().fill(0);
            drawBigView(m.g, board);
            drawSmallView(m.g, board);
            views[i] = m.screen();
        }
        EXPECT_EQ(testing::countDifferences(views[0], views[1]), 0u) << "level " << level + 1;
    }
}

TEST_F(BoardViews, ValuesAboveThirtyOneHaveNoTileButArePainted) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        m.installLevel(level);
        Board board{};
        board.fill(200);
        m.screen().fill(7);
        drawBigView(m.g, board);
        // The big view has to leave the whole background of 7 as it is, while the small view below
        // paints 200 without looking for a tile.
        EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 7), 64000) << level + 1;
        drawSmallView(m.g, board);
        EXPECT_EQ(m.screen()[screenOffset(kSmall[level].originX, kSmall[level].originY)], 200);
    }
}

TEST_F(BoardViews, LevelOutsideZeroToThreeDrawsNothing) {
    m.installLevel(0);
    // Only the index is changed; the installed level data still describes the first level. The
    // views must therefore refuse by the index itself.
    m.g.puzzle.levelIndex = 4;
    const Board board = mixedBoard(0, 0);
    drawBigView(m.g, board);
    drawSmallView(m.g, board);
    EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0), 64000);
}

} // namespace
} // namespace blockshift::display

/*
 * Tests the slide animation, the line markers and the selection frames by comparing whole frame
 * buffers. A slide case draws a board, sets the current move and marker position, has prepareSlide
 * fill the strip, zeroes the slide offset and draws the frames; the outcome is held against a
 * fresh drawing of the board after core::rotateLine. The slide is not handed a board, so the old
 * one must already be on the screen when it starts. Directions 1 and 3 move a column up and down,
 * 2 and 4 a row right and left; levels count from 0, lines from 1.
 */
#include "display/slide.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/level_table.hpp"
#include "core/rotation.hpp"
#include "data/levels.hpp"
#include "data/targets.hpp"
#include "display/board_views.hpp"
#include "display/markers.hpp"
#include "display/pictures.hpp"
#include "fixture.hpp"

namespace blockshift::display {
namespace {

using testing::GameOnPc;

constexpr std::uint8_t kBackground = 0xC8;

// Top left corner of the marker at the end towards which the line moves. In level 1, column 1 has
// it at (153, 12) above the board for direction 1 and at (153, 173) below it for direction 3.
std::uint16_t markerOffset(std::uint16_t level, unsigned direction, unsigned line) {
    const Rect& r =
        data::lineZonesOf(level)[data::lineZoneIndex(data::levelBoardSize(level), direction, line)];
    return screenOffset(r.x1, r.y1);
}

// Fills the board from scattered cells of the level's target, so that a line moved wrongly is
// likely to show in a comparison. On a board of 20, r = 1, c = 2 and salt 0 read row 11, column 5.
// Rows are 20 cells apart at each board size, so the cells beyond n by n stay 0.
Board mixedBoard(std::uint16_t level, unsigned salt) {
    const unsigned n = data::levelBoardSize(level);
    const Board& target = data::levelTargets[level];
    Board b{};
    for (unsigned r = 0; r < n; ++r)
        for (unsigned c = 0; c < n; ++c)
            b[r * 20 + c] = target[((r * 5 + c * 3 + salt) % n) * 20 + (r * 3 + c + salt) % n];
    return b;
}

// Supplies a synthetic tile sheet, so these tests need no built pictures.
struct Slides : ::testing::Test {
    GameOnPc m;
    void SetUp() override { testing::paintSyntheticTileSheet(m.g.pictures.tileSheet); }

    // The big view of `board` on a background that is not 0, so the slide's zero gap shows.
    FrameBuffer bigViewOf(const Board& board) {
        m.screen().fill(kBackground);
        drawBigView(m.g, board);
        return m.screen();
    }

    // Runs one whole slide on whatever the screen shows, so bigViewOf must come first. The move
    // and the marker position have to be set before prepareSlide, which works from them.
    void slide(std::uint16_t level, unsigned direction, unsigned line) {
        m.g.play.currentMove = makeMove(direction, line);
        m.g.play.markerPosition = markerOffset(level, direction, line);
        prepareSlide(m.g);
        m.g.play.slideOffset = 0;
        for (unsigned f = 0; f < m.g.puzzle.level.slideFrames; ++f) drawSlideFrame(m.g);
        // One frame more than slideFrames, because the first is drawn at shift 0 and leaves the
        // line where it was. Level 1 has 72 steps and so takes 73 frames, with shifts 0 to 72.
        drawSlideFrame(m.g);
    }
};

// Bounding box and number of the pixels added, with inclusive corners. It starts inside out, so
// the first pixel sets all four edges. While nothing has been added, width() and height() wrap
// round to huge values, which match no expected gap.
struct Box {
    unsigned x1 = 320, y1 = 200, x2 = 0, y2 = 0;
    unsigned count = 0;
    void add(unsigned x, unsigned y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
        ++count;
    }
    unsigned width() const { return x2 - x1 + 1; }
    unsigned height() const { return y2 - y1 + 1; }
};

// For every level, direction and line, the last slide frame shows what a redraw of the rotated
// board shows, apart from one gap between two blocks of the line, which the wrap leaves 0.
TEST_F(Slides, FinalFrameEqualsTheRotatedBoardButForOneZeroGap) {
    // The zero gap of a row move is `gap` pixels wide and as high as the strip, that of a
    // column move as wide as the strip and `gap` rows high. Level 3's column strip carries the
    // row above the board along, so only one of the two rows between its blocks turns 0; level
    // 4's strips take in the one-pixel gap beside their cells.
    constexpr unsigned kRowGap[4][2] = {{5, 16}, {3, 11}, {2, 9}, {2, 7}};
    // Width comes first here too: level 1 leaves a gap 16 wide and 5 high, 80 pixels in all.
    constexpr unsigned kColumnGap[4][2] = {{16, 5}, {11, 3}, {9, 1}, {7, 2}};
    for (std::uint16_t level = 0; level < 4; ++level) {
        m.installLevel(level);
        const unsigned n = data::levelBoardSize(level);
        for (unsigned direction = 1; direction <= 4; ++direction)
            for (unsigned line = 1; line <= n; ++line) {
                SCOPED_TRACE(::testing::Message() << "level " << level + 1 << " direction "
                                                  << direction << " line " << line);
                const Board board = mixedBoard(level, line + direction);
                Board rotated = board;
                // rotateLine counts lines from 0, whereas moves and line zones count from 1.
                core::rotateLine(rotated, level, static_cast<std::uint16_t>(direction),
                                 static_cast<std::uint16_t>(line - 1));
                // This has to be a copy, since the next call paints the unrotated board over the
                // same screen for the slide to start from.
                const FrameBuffer expected = bigViewOf(rotated);
                bigViewOf(board);
                slide(level, direction, line);

                Box zeros;
                bool onlyZeros = true;
                for (unsigned y = 0; y < 200; ++y)
                    for (unsigned x = 0; x < 320; ++x) {
                        const std::size_t at = screenOffset(x, y);
                        if (m.screen()[at] == expected[at]) continue;
                        // A difference is accepted only where the slide left 0 and the redraw
                        // shows bare background. A single wrong block pixel turns the flag false
                        // for good.
                        onlyZeros = onlyZeros && m.screen()[at] == 0 && expected[at] == kBackground;
                        zeros.add(x, y);
                    }
                ASSERT_TRUE(onlyZeros);
                const bool row = direction == 2 || direction == 4;
                const auto& gap = row ? kRowGap[level] : kColumnGap[level];
                ASSERT_EQ(zeros.width(), gap[0]);
                ASSERT_EQ(zeros.height(), gap[1]);
                // Each differing pixel is added once, so a count equal to width times height
                // proves the gap is one solid rectangle. Two separate gaps would stretch the box
                // without filling it.
                ASSERT_EQ(zeros.count, gap[0] * gap[1]);
            }
    }
}

// Follows the pixels of one row move. The row's two blocks are 67 wide, at x 153 to 219 and 225 to
// 291, with 5 columns between them; moving by 67 + 5 = 72 puts each block exactly where the other
// stood.
TEST_F(Slides, LevelOneRowOneLeftExample) {
    m.installLevel(0);
    const Board board = mixedBoard(0, 0);
    const FrameBuffer before = bigViewOf(board);
    slide(0, 4, 1);
    for (unsigned y = 31; y <= 46; ++y) {
        for (unsigned x = 220; x <= 224; ++x) EXPECT_EQ(m.screen()[screenOffset(x, y)], 0);
        // The left block now stands on the right, the right block on the left.
        for (unsigned x = 153; x < 220; ++x) {
            EXPECT_EQ(m.screen()[screenOffset(x + 72, y)], before[screenOffset(x, y)]);
            EXPECT_EQ(m.screen()[screenOffset(x, y)], before[screenOffset(x + 72, y)]);
        }
    }
    // Each frame raises the offset after drawing, so it ends one past the last shift drawn, 72.
    EXPECT_EQ(m.g.play.slideOffset, 73);
}

// A move carries the line by half its length, so left and right, or up and down, both just swap
// its two blocks and must end in the same picture, gap included.
TEST_F(Slides, LevelOneOppositeMovesEndAlike) {
    m.installLevel(0);
    const Board board = mixedBoard(0, 0);
    for (const auto& [a, b, line] : {std::tuple{4u, 2u, 3u}, {1u, 3u, 6u}}) {
        bigViewOf(board);
        slide(0, a, line);
        const FrameBuffer first = m.screen();
        // The first slide has changed the screen, so the second needs the board drawn afresh to
        // start from the same picture.
        bigViewOf(board);
        slide(0, b, line);
        EXPECT_EQ(testing::countDifferences(first, m.screen()), 0u) << a << " " << b;
    }
}

// Looks at a column slide while it is under way. The strip covers x 285 to 295 and y 27 to 173.
// What leaves at the bottom comes back in at the top, and the zero band separates it from the part
// still moving down.
TEST_F(Slides, ZeroBandTravelsDownLevelTwoColumnTwelve) {
    m.installLevel(1);
    bigViewOf(mixedBoard(1, 0));
    m.g.play.currentMove = makeMove(3, 12);
    m.g.play.markerPosition = markerOffset(1, 3, 12);
    // A column that moves down has its marker below the board, here at y 177, outside the strip.
    ASSERT_EQ(m.g.play.markerPosition, screenOffset(285, 177));
    prepareSlide(m.g);
    m.g.play.slideOffset = 0;
    const FrameBuffer first = m.screen();
    drawSlideFrame(m.g); // k = 0 shows the strip unchanged
    EXPECT_EQ(testing::countDifferences(first, m.screen()), 0u);
    // Ten more frames draw the shifts 1 to 10; k only counts them, the shift itself is kept in
    // slideOffset.
    for (unsigned k = 1; k <= 10; ++k) drawSlideFrame(m.g);
    // After the frame of shift 10 the 3 zero rows stand at y 27 + 7 to 27 + 9.
    for (unsigned y = 34; y <= 36; ++y)
        for (unsigned x = 285; x <= 295; ++x)
            EXPECT_EQ(m.screen()[screenOffset(x, y)], 0) << x << "," << y;
    // Row 37 is 27 + 10, the old top of the strip moved down by ten. The seven rows 27 to 33 hold
    // what has wrapped round from the bottom.
    for (unsigned x = 285; x <= 295; ++x) {
        EXPECT_NE(m.screen()[screenOffset(x, 37)], 0);
        EXPECT_NE(m.screen()[screenOffset(x, 33)], 0) << "above the band: the column's bottom";
    }
    // Nothing beyond the strip moves.
    for (unsigned y = 0; y < 200; ++y)
        for (unsigned x = 0; x < 320; ++x)
            if (x < 285 || x > 295 || y < 27 || y > 173) {
                // The rows below 173 are checked as well, so the slide must leave the marker's
                // place alone.
                ASSERT_EQ(m.screen()[screenOffset(x, y)], first[screenOffset(x, y)]);
            }
}

// Direction 5 is none of the four. The marker position is a valid one, so it is the direction
// alone that must keep both calls from doing anything, including moving the offset on.
TEST_F(Slides, NoDirectionNoSlide) {
    m.installLevel(0);
    bigViewOf(mixedBoard(0, 0));
    const FrameBuffer before = m.screen();
    // A known filling, so that a strip written by prepareSlide would show in its first byte.
    m.g.pictures.slideStrip.fill(0x33);
    m.g.play.currentMove = makeMove(5, 1);
    m.g.play.markerPosition = markerOffset(0, 4, 1);
    m.g.play.slideOffset = 0;
    prepareSlide(m.g);
    drawSlideFrame(m.g);
    EXPECT_EQ(m.g.play.slideOffset, 0);
    EXPECT_EQ(m.g.pictures.slideStrip[0], 0x33);
    EXPECT_EQ(testing::countDifferences(before, m.screen()), 0u);
}

// --- Markers and selection frames

struct Markers : Slides {};

// Both looks must fill the same rectangle. If the highlighted one reached further, drawing the
// normal marker over it would leave pixels behind once a slide is over.
TEST_F(Markers, HighlightedThenNormalLeavesTheNormalMarker) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        m.installLevel(level);
        const unsigned n = data::levelBoardSize(level);
        for (unsigned direction = 1; direction <= 4; ++direction)
            for (unsigned line : {1u, n}) {
                m.g.play.currentMove = makeMove(direction, line);
                m.g.play.markerPosition = markerOffset(level, direction, line);
                m.screen().fill(0);
                drawMarker(m.g, false);
                const FrameBuffer normal = m.screen();
                drawMarker(m.g, true);
                const std::size_t changed = testing::countDifferences(normal, m.screen());
                const bool column = direction % 2 == 1;
                const data::MarkerLayout& z = data::markerLayouts[level];
                // The number of changed pixels equals the marker's whole area, so the two looks
                // agree in no pixel. This depends on the synthetic tile sheet.
                EXPECT_EQ(changed, column ? z.columnMarkerWidth * z.columnMarkerHeight
                                          : z.rowMarkerWidth * z.rowMarkerHeight);
                drawMarker(m.g, false);
                EXPECT_EQ(testing::countDifferences(normal, m.screen()), 0u)
                    << level + 1 << " " << direction << " " << line;
            }
    }
}

// drawSelectionFrames takes only keySelection and works out both ends itself, leaving them in
// markerPosition and oppositeMarkerPosition. For a column the first is the upper end, for a row
// the right one.
TEST_F(Markers, SelectionFramesOfLevelOneExamples) {
    m.installLevel(0);
    struct Case {
        LineMove selection;
        unsigned x1, y1, x2, y2;
    };
    for (const Case& c :
         {Case{makeMove(1, 1), 153, 12, 153, 173}, Case{makeMove(2, 1), 295, 31, 134, 31}}) {
        m.screen().fill(0);
        m.g.play.keySelection = c.selection;
        drawSelectionFrames(m.g);
        EXPECT_EQ(m.g.play.markerPosition, screenOffset(c.x1, c.y1));
        EXPECT_EQ(m.g.play.oppositeMarkerPosition, screenOffset(c.x2, c.y2));
        FrameBuffer expected{};
        for (const auto& [x0, y0] : {std::pair{c.x1, c.y1}, {c.x2, c.y2}})
            for (unsigned i = 0; i < 16; ++i) {
                // Both frames are outlines one pixel thick in colour 29, on the edges 0 and 15 of
                // a 16 by 16 square. Comparing the whole screen also proves that their insides
                // stay untouched.
                expected[screenOffset(x0 + i, y0)] = expected[screenOffset(x0 + i, y0 + 15)] = 29;
                expected[screenOffset(x0, y0 + i)] = expected[screenOffset(x0 + 15, y0 + i)] = 29;
            }
        EXPECT_EQ(testing::countDifferences(expected, m.screen()), 0u);
    }
}

// The frame takes the marker's shape: 11 by 13 for a column, turned to 13 by 11 for a row.
TEST_F(Markers, LevelTwoFrameSizes) {
    m.installLevel(1);
    for (const auto& [selection, w, h] :
         {std::tuple{makeMove(1, 5), 11u, 13u}, {makeMove(2, 7), 13u, 11u}}) {
        m.screen().fill(0);
        m.g.play.keySelection = selection;
        drawSelectionFrames(m.g);
        // Splits the screen offset back into x and y, at 320 bytes a row.
        const unsigned x = m.g.play.markerPosition % 320, y = m.g.play.markerPosition / 320;
        const FrameBuffer& fb = m.screen();
        EXPECT_EQ(fb[screenOffset(x + w - 1, y + h - 1)], 29);
        EXPECT_EQ(fb[screenOffset(x + w, y)], 0);
        EXPECT_EQ(fb[screenOffset(x, y + h)], 0);
        // One outline has 2w + 2(h - 2) pixels, the corners counted once. For 11 by 13 that is 22
        // + 22 = 44, so the two frames make 88.
        EXPECT_EQ(std::count(fb.begin(), fb.end(), 29), 2 * (2 * w + 2 * (h - 2)));
    }
}

// Move selection draws the normal markers of both ends over the frames; nothing of them stays.
TEST_F(Markers, NormalMarkersCoverBothFramesEverywhere) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        m.installLevel(level);
        const unsigned n = data::levelBoardSize(level);
        // Selections use directions 1 and 2 only; d + 2 is the opposite direction and gives the
        // marker at the line's other end.
        for (unsigned d = 1; d <= 2; ++d)
            for (unsigned line = 1; line <= n; ++line) {
                SCOPED_TRACE(::testing::Message()
                             << "level " << level + 1 << " direction " << d << " line " << line);
                const auto drawBothMarkers = [&] {
                    m.g.play.currentMove = makeMove(d, line);
                    m.g.play.markerPosition = markerOffset(level, d, line);
                    drawMarker(m.g, false);
                    m.g.play.currentMove = makeMove(d + 2, line);
                    m.g.play.markerPosition = markerOffset(level, d + 2, line);
                    drawMarker(m.g, false);
                };
                m.screen().fill(0);
                drawBothMarkers();
                const FrameBuffer markersOnly = m.screen();

                m.screen().fill(0);
                m.g.play.keySelection = makeMove(d, line);
                drawSelectionFrames(m.g);
                // Has to be checked before drawBothMarkers runs again, because that overwrites
                // markerPosition and leaves it at the opposite end.
                EXPECT_EQ(m.g.play.markerPosition, markerOffset(level, d, line));
                EXPECT_EQ(m.g.play.oppositeMarkerPosition, markerOffset(level, d + 2, line));
                drawBothMarkers();
                EXPECT_EQ(testing::countDifferences(markersOnly, m.screen()), 0u);
            }
    }
}

} // namespace
} // namespace blockshift::display

namespace blockshift::display {
namespace {

// The same on the built pictures: there the board area is 0, so the last frame must be exactly
// the level picture with the rotated board drawn on it.
TEST(SlidesOnTheBuiltArt, FinalFrameEqualsTheRotatedBoard) {
    const char* dir = std::getenv("BLOCKSHIFT_ART_DIR");
    // The null test comes first, as a path must not be made from a null pointer.
    if (dir == nullptr || !std::filesystem::exists(std::filesystem::path(dir) / "qtiles.vga"))
        GTEST_SKIP() << "no built pictures";
    platform::HeadlessHost host{dir, false};
    platform::Pc pc{host};
    auto game = std::make_unique<Game>(pc);
    Game& g = *game;
    loadSheets(g);
    for (std::uint16_t level = 0; level < 4; ++level) {
        g.puzzle.levelIndex = level;
        core::installLevelSpec(g.puzzle.level, level);
        // Pictures are numbered from 1, level indices from 0.
        loadLevelPicture(g, static_cast<std::uint16_t>(level + 1));
        const unsigned n = g.puzzle.level.boardSize;
        for (unsigned direction = 1; direction <= 4; ++direction)
            for (unsigned line = 1; line <= n; ++line) {
                SCOPED_TRACE(::testing::Message() << "level " << level + 1 << " direction "
                                                  << direction << " line " << line);
                const Board board = mixedBoard(level, line * direction);
                Board rotated = board;
                core::rotateLine(rotated, level, static_cast<std::uint16_t>(direction),
                                 static_cast<std::uint16_t>(line - 1));
                // Copying the level picture wipes the board of the previous pass; the same is done
                // before the slide, so both sides start from equal pixels.
                g.screen() = g.pictures.levelPicture;
                drawBigView(g, rotated);
                const FrameBuffer expected = g.screen();

                g.screen() = g.pictures.levelPicture;
                drawBigView(g, board);
                g.play.currentMove = makeMove(direction, line);
                g.play.markerPosition = markerOffset(level, direction, line);
                prepareSlide(g);
                g.play.slideOffset = 0;
                // With <= this draws slideFrames + 1 frames, the shifts 0 to slideFrames, just as
                // slide() does.
                for (unsigned f = 0; f <= g.puzzle.level.slideFrames; ++f) drawSlideFrame(g);
                ASSERT_EQ(testing::countDifferences(expected, g.screen()), 0u);
            }
    }
}

} // namespace
} // namespace blockshift::display

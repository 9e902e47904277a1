/*
 * Exercises the three blitters, copyRect, drawSprite and drawFrame, on plain buffers without a
 * game. The tests paint a sheet, draw from it to a screen filled with a known colour, then compare
 * pixel by pixel or count the pixels of one colour. Sheet and screen share the pitch of 320, so
 * screenOffset addresses both. Rows that pass the right edge go on into the next screen row, and
 * only the end of a buffer cuts them; several expected counts rest on this.
 */
#include "display/blitters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace blockshift::display {
namespace {

using Sheet = std::array<std::uint8_t, 64000>;

// Counts over the whole screen, so a pixel written in a wrong place shows up in the total as well.
std::size_t countColour(const FrameBuffer& fb, std::uint8_t colour) {
    return static_cast<std::size_t>(std::count(fb.begin(), fb.end(), colour));
}

// Cells of a sprite row given as a string: '.' is 0, digits and letters are their own byte.
void paintRow(Sheet& sheet, unsigned x, unsigned y, const char* pixels) {
    // A '.' writes a real 0, while cells after the string keep what the sheet held, which is 0 in
    // a fresh sheet.
    for (unsigned i = 0; pixels[i] != 0; ++i)
        sheet[screenOffset(x + i, y)] = pixels[i] == '.' ? 0 : static_cast<std::uint8_t>(pixels[i]);
}

TEST(CopyRect, CopiesOpaqueRectangleAtPitch320) {
    Sheet sheet{};
    // Neighbours differ by 7 and cells one row apart by 192 (320 * 7 modulo 256), so a copy
    // shifted by a column or a row cannot match.
    for (std::size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<std::uint8_t>(i * 7 + 1);
    sheet[screenOffset(11, 21)] = 0; // colour 0 is copied like any other
    FrameBuffer fb{};
    fb.fill(0xEE);
    copyRect(fb, sheet, screenOffset(10, 20), screenOffset(100, 50), 3, 5);
    for (unsigned y = 0; y < 200; ++y)
        for (unsigned x = 0; x < 320; ++x) {
            // The source starts at (10, 20) and the target at (100, 50), hence x - 90 and y - 30
            // to get back to the sheet.
            const bool inside = x >= 100 && x < 105 && y >= 50 && y < 53;
            const std::uint8_t expected =
                inside ? sheet[screenOffset(x - 90, y - 30)] : std::uint8_t{0xEE};
            ASSERT_EQ(fb[screenOffset(x, y)], expected) << x << "," << y;
        }
    EXPECT_EQ(fb[screenOffset(101, 51)], 0);
}

TEST(CopyRect, SingleColumnAndWholeRows) {
    Sheet sheet{};
    sheet.fill(3);
    FrameBuffer fb{};
    copyRect(fb, sheet, 0, screenOffset(7, 10), 4, 1);
    EXPECT_EQ(countColour(fb, 3), 4u);
    for (unsigned y = 10; y < 14; ++y) EXPECT_EQ(fb[screenOffset(7, y)], 3);

    fb.fill(0);
    // At width 320 the rows join without a gap: 640 bytes from (0, 5) to (319, 6). The first pixel
    // of row 7 must stay 0.
    copyRect(fb, sheet, 0, screenOffset(0, 5), 2, 320);
    EXPECT_EQ(countColour(fb, 3), 640u);
    EXPECT_EQ(fb[screenOffset(0, 5)], 3);
    EXPECT_EQ(fb[screenOffset(319, 6)], 3);
    EXPECT_EQ(fb[screenOffset(0, 7)], 0);
}

TEST(CopyRect, StopsAtTheEndOfSourceAndScreen) {
    std::vector<std::uint8_t> small(700, 9); // two rows and a bit
    FrameBuffer fb{};
    copyRect(fb, small, 310, 0, 5, 30);
    // Row 0 from byte 310 (30 bytes), row 1 from 630 (70 left, 30 taken), row 2 from 950: none.
    EXPECT_EQ(countColour(fb, 9), 60u);

    Sheet sheet{};
    sheet.fill(4);
    fb.fill(0);
    // Row 198 has 20 pixels left of the screen edge and puts its other 20 at the start of row 199.
    // Row 199 then writes from column 300 and gets only 20, so the two pieces do not overlap.
    copyRect(fb, sheet, 0, screenOffset(300, 198), 10, 40);
    // Rows 198 and 199, and the last row's tail is cut at the screen's last byte.
    EXPECT_EQ(countColour(fb, 4), 40u + 20u);
}

struct SpriteCase {
    const char* name;
    std::vector<const char*> rows;     // painted from (40, 10) of the sheet
    // A painted row without an entry here must not be drawn at all; an empty list means an
    // untouched screen.
    std::vector<unsigned> drawnWidths; // expected run of each drawn row
};

class DrawSpriteRunRule : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(DrawSpriteRunRule, DrawsLeadingRunsOfRowsThatStartNonZero) {
    const SpriteCase& c = GetParam();
    Sheet sheet{};
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        paintRow(sheet, 40, static_cast<unsigned>(10 + i), c.rows[i]);
    FrameBuffer fb{};
    fb.fill(0xEE);
    drawSprite(fb, sheet, screenOffset(40, 10), screenOffset(100, 60));
    for (unsigned y = 0; y < 200; ++y)
        for (unsigned x = 0; x < 320; ++x) {
            // For y below 60 this wraps to a huge unsigned number; the y >= 60 test comes first in
            // the condition, so the wrapped value never indexes drawnWidths.
            const unsigned i = y - 60;
            const bool drawn =
                y >= 60 && i < c.drawnWidths.size() && x >= 100 && x < 100 + c.drawnWidths[i];
            const std::uint8_t expected =
                drawn ? sheet[screenOffset(x - 60, y - 50)] : std::uint8_t{0xEE};
            ASSERT_EQ(fb[screenOffset(x, y)], expected) << c.name << " at " << x << "," << y;
        }
}

// A row gives the pixels before its first 0, at most 20, and a row that starts with 0 ends the
// sprite. So "A.BCDEF" draws one pixel, and "ABC" below ".BCD" is not reached. Tests are named by
// index because googletest allows no spaces in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawSpriteRunRule,
    ::testing::Values(
        SpriteCase{"first pixel zero draws nothing", {".ABC", "ABCD"}, {}},
        SpriteCase{"ends at first row starting with zero",
                   {"ABC.", "AB.", "A.", ".BCD", "ABC"},
                   {3, 2, 1}},
        SpriteCase{"a run of 25 draws 20, next row still from the left column",
                   {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ab.cd"},
                   {20, 2}},
        SpriteCase{"second pixel zero draws one, whatever follows", {"A.BCDEF", "AB.CDE"}, {1, 2}},
        SpriteCase{"a full square with its border",
                   {"ABCD.", "ABCD.", "ABCD.", ".....", "ABCD"},
                   {4, 4, 4}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DrawSprite, StopsAfterHundredRows) {
    Sheet sheet{};
    // All 150 rows start with a non-zero pixel, so only the limit of 100 rows can stop the
    // drawing.
    for (unsigned y = 0; y < 150; ++y) paintRow(sheet, 0, y, "AB.");
    FrameBuffer fb{};
    drawSprite(fb, sheet, 0, screenOffset(10, 0));
    EXPECT_EQ(countColour(fb, 'A'), 100u);
    EXPECT_EQ(fb[screenOffset(10, 99)], 'A');
    EXPECT_EQ(fb[screenOffset(10, 100)], 0);
}

TEST(DrawSprite, RowsThatNeverEndStayOnTheScreenNearTheBottom) {
    Sheet sheet{};
    sheet.fill(5); // no row starts with 0 and no run ends before 20
    FrameBuffer fb{};
    drawSprite(fb, sheet, screenOffset(0, 150), screenOffset(310, 190));
    // Ten rows from (310, y): each run of 20 goes on into the next screen row, the last one is
    // cut at the screen's end after 10.
    EXPECT_EQ(countColour(fb, 5), 9u * 20u + 10u);
    EXPECT_EQ(fb.back(), 5);

    // The source runs out before the 100 rows do.
    fb.fill(0);
    // From (310, 190) the sheet has 2890 bytes left, that is nine full pitches and 10 bytes: nine
    // runs of 20 and a tenth of 10.
    drawSprite(fb, sheet, screenOffset(310, 190), 0);
    EXPECT_EQ(countColour(fb, 5), 9u * 20u + 10u);
}

TEST(DrawFrame, OutlineOnlyWithExactPixelCount) {
    for (const auto& [w, h] : {std::pair{16, 16}, {11, 13}, {13, 11}, {8, 11}, {15, 6}, {3, 3}}) {
        FrameBuffer fb{};
        fb.fill(7);
        drawFrame(fb, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                  screenOffset(50, 40));
        // The corners belong to the horizontal edges, so each side adds only h - 2: a 16 x 16
        // frame has 32 + 28 = 60 pixels.
        EXPECT_EQ(countColour(fb, kFrameColour), 2u * w + 2u * (h - 2)) << w << "x" << h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                EXPECT_EQ(fb[screenOffset(50 + x, 40 + y)], edge ? kFrameColour : 7);
            }
    }
}

TEST(DrawFrame, ClippedAtTheEndOfTheScreen) {
    FrameBuffer fb{};
    drawFrame(fb, 16, 16, screenOffset(300, 190));
    // Ten of the 16 rows fit: the top edge of 16, then nine rows with two side pixels each. The
    // bottom edge is lost.
    EXPECT_EQ(countColour(fb, kFrameColour), 16u + 2u * 9u);
}

} // namespace
} // namespace blockshift::display

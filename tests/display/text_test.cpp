/*
 * Tests the drawing of single glyphs and of text blocks on a screen filled with one known value,
 * so that each changed pixel counts as drawn. The glyph tests fix the widths and the pixels copied
 * from the font bitmap. The block tests build on those widths: drawText starts at a pen stored in
 * the block and moves on by the width of each character, so the last column of a line can be added
 * up by hand.
 */
#include "display/text.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "data/font.hpp"
#include "fixture.hpp"

namespace blockshift::display {
namespace {

using testing::GameOnPc;

// The tests take a pixel of this value as not drawn, so it must not occur in the glyphs they draw.
constexpr std::uint8_t kPicture = 0x55;

// A TextBlock of one or more lines: each line is its pen (x, y) and its characters.
std::vector<std::uint8_t>
textBlock(std::initializer_list<std::tuple<unsigned, unsigned, std::string_view>> lines) {
    // The pen is stored low byte first, 0x00 stands between two lines and 0xFF ends the block. Pen
    // (120, 84) is 84 * 320 + 120 = 27000 = 0x6978, stored as 0x78, 0x69.
    std::vector<std::uint8_t> b;
    for (const auto& [x, y, text] : lines) {
        if (!b.empty()) b.push_back(0x00);
        const std::uint16_t pen = screenOffset(x, y);
        b.push_back(static_cast<std::uint8_t>(pen & 0xFF));
        b.push_back(static_cast<std::uint8_t>(pen >> 8));
        b.insert(b.end(), text.begin(), text.end());
    }
    b.push_back(0xFF);
    return b;
}

struct Text : ::testing::Test {
    GameOnPc m;
    void SetUp() override { m.screen().fill(kPicture); }

    // The columns of row y that a text has drawn over, as [first, last].
    std::pair<int, int> drawnColumns(unsigned y) {
        // The pair stays at -1, -1 when nothing was drawn in the row. Gaps between the first and
        // last column are not noticed; columnDrawn is there for those.
        int first = -1, last = -1;
        for (unsigned x = 0; x < 320; ++x)
            if (m.screen()[screenOffset(x, y)] != kPicture) {
                if (first < 0) first = static_cast<int>(x);
                last = static_cast<int>(x);
            }
        return {first, last};
    }
    bool columnDrawn(unsigned x, unsigned y) { return m.screen()[screenOffset(x, y)] != kPicture; }
};

// drawGlyph returns the width by which the pen moves on, which the line lengths in the tests below
// are summed from.
TEST_F(Text, GlyphWidthsFollowTheFontTable) {
    const std::string_view chars = "abcdefghijklmnopqrstuvwxyz.:0123456789";
    const std::uint16_t widths[] = {9, 9, 9, 9,  8, 8, 9, 10, 4, 8, 9, 8, 10, 9, 9, 9, 10, 9, 8,
                                    9, 9, 9, 10, 9, 9, 9, 4,  3, 8, 8, 8, 8,  8, 8, 8, 8,  8, 9};
    static_assert(std::size(widths) == 38);
    for (std::size_t i = 0; i < chars.size(); ++i)
        EXPECT_EQ(drawGlyph(m.g, static_cast<std::uint8_t>(chars[i]), 0), widths[i]) << chars[i];
}

TEST_F(Text, GlyphIsAnOpaqueCopyOfItsFontColumns) {
    // The letters lie side by side in the bitmap: the widths of a to h add up to 71, where i
    // begins. The 9 fills columns 311 to 319, the last of a bitmap row.
    for (const auto& [ch, column, width] :
         {std::tuple{'.', 228u, 4u}, {'i', 71u, 4u}, {'m', 100u, 10u}, {'9', 311u, 9u}}) {
        m.screen().fill(kPicture);
        EXPECT_EQ(drawGlyph(m.g, static_cast<std::uint8_t>(ch), screenOffset(40, 20)), width);
        for (unsigned y = 0; y < 9; ++y)
            for (unsigned x = 0; x < width; ++x)
                ASSERT_EQ(m.screen()[screenOffset(40 + x, 20 + y)],
                          data::fontBitmap[y * 320 + column + x])
                    << ch;
        // Exactly 9 rows of the glyph's width are overwritten, its background included; an m
        // covers 90 pixels.
        EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), kPicture), 64000 - 9 * width);
    }
}

// The returned 0 matters as much as the untouched screen: such a byte does not move the pen
// either.
TEST_F(Text, BytesThatAreNoCharacterDrawNothing) {
    for (unsigned ch : {0x90u, unsigned{'A'}, unsigned{'!'}, 0x01u, 0x7Fu, 0xFEu, 0xFFu})
        EXPECT_EQ(drawGlyph(m.g, static_cast<std::uint8_t>(ch), screenOffset(10, 10)), 0) << ch;
    EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), kPicture), 64000);
}

TEST_F(Text, EmptyBlockDrawsNothing) {
    const auto block = textBlock({{100, 100, ""}});
    drawText(m.g, block.data());
    EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), kPicture), 64000);
}

TEST_F(Text, GamePausedIs96Wide) {
    const auto block = textBlock({{105, 95, "game paused"}});
    drawText(m.g, block.data());
    // The second word adds 9 + 9 + 9 + 8 + 8 + 9 = 52, so 36 + 8 + 52 = 96 and the last column is
    // 200.
    EXPECT_EQ(drawnColumns(95), std::pair(105, 105 + 96 - 1));
    // "game" is 36 wide; the space leaves the picture showing for 8 pixels.
    EXPECT_TRUE(columnDrawn(140, 95));
    for (unsigned x = 141; x < 149; ++x)
        for (unsigned y = 95; y < 104; ++y) EXPECT_FALSE(columnDrawn(x, y)) << x;
    EXPECT_TRUE(columnDrawn(149, 95));
    EXPECT_EQ(drawnColumns(104), std::pair(-1, -1)); // 9 rows high
}

TEST_F(Text, FilenameEndsBeforeTheEntryField) {
    const auto block = textBlock({{90, 100, "filename:"}});
    drawText(m.g, block.data());
    // The widths 8 + 4 + 8 + 8 + 9 + 9 + 10 + 8 + 3 make 67, so the colon ends at x 156.
    EXPECT_EQ(drawnColumns(100), std::pair(90, 156));
}

TEST_F(Text, NewLineTakesANewPen) {
    const auto block = textBlock({{120, 84, "get ready"}, {126, 100, "player 2"}});
    ASSERT_EQ(block[0], 0x78);
    ASSERT_EQ(block[1], 0x69);
    drawText(m.g, block.data());
    // g e t (26) space (8) r e a d y (9 8 9 9 9) = 78
    EXPECT_EQ(drawnColumns(84), std::pair(120, 120 + 78 - 1));
    // p l a y e r (9 8 9 9 8 9) space 2 (8) = 68
    EXPECT_EQ(drawnColumns(100), std::pair(126, 126 + 68 - 1));
    // The first line takes rows 84 to 92, so row 93 must be untouched.
    EXPECT_EQ(drawnColumns(93), std::pair(-1, -1));
}

TEST_F(Text, LeadingSpacesShiftTheLine) {
    const auto block = textBlock({{10, 50, "   a"}});
    drawText(m.g, block.data());
    // Three spaces of 8 move the pen from 10 to 34, and the a is 9 wide.
    EXPECT_EQ(drawnColumns(50), std::pair(34, 42));
}

} // namespace
} // namespace blockshift::display

/*
 * Cross-checks the font's tables against each other. glyphOffsets cuts a strip of pixel rows,
 * kFontPitch bytes apart in fontBitmap, into glyphs, and fontChars gives the character each glyph
 * shows. The first test pins offsets, character order and widths; the second reads pixels through
 * ink() and checks strokes, spacing and distinct shapes.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/font.hpp"

namespace blockshift::data {
namespace {

std::uint8_t ink(std::size_t row, std::size_t column) {
    return fontBitmap[row * kFontPitch + column];
}

TEST(Font, GlyphsTileTheStripWithTheTableWidths) {
    EXPECT_EQ(glyphOffsets.front(), 0);
    EXPECT_EQ(glyphOffsets.back(), 320);
    const std::string chars = "abcdefghijklmnopqrstuvwxyz..:0123456789";
    ASSERT_EQ(chars.size(), kGlyphCount);
    for (std::size_t i = 0; i < kGlyphCount; ++i) EXPECT_EQ(fontChars[i], chars[i]) << i;
    EXPECT_EQ(fontChars[kGlyphCount], 0x90);
    // A few widths the texts rely on; "filename:" from x 90 ends before the name field at 160.
    const auto width = [](char c) {
        // Glyph i covers the columns from glyphOffsets[i] up to but not including glyphOffsets[i +
        // 1], so the last glyph needs one offset after its own.
        for (std::size_t i = 0; i < kGlyphCount; ++i)
            if (fontChars[i] == static_cast<std::uint8_t>(c)) return glyphOffsets[i + 1] - glyphOffsets[i];
        return -1;
    };
    EXPECT_EQ(width('.'), 4);
    EXPECT_EQ(width('i'), 4);
    EXPECT_EQ(width('m'), 10);
    int filename = 0;
    for (const char c : std::string("filename:")) filename += width(c);
    // The widths must add up to 67: the last column is then 90 + 67 - 1 = 156.
    EXPECT_EQ(90 + filename - 1, 156);
}

TEST(Font, EveryGlyphHasInkTwoWideStrokesAndABlankLastColumn) {
    std::set<std::vector<std::uint8_t>> shapes;
    for (std::size_t i = 0; i < kGlyphCount; ++i) {
        SCOPED_TRACE(std::string(1, static_cast<char>(fontChars[i])));
        const std::size_t left = glyphOffsets[i], right = glyphOffsets[i + 1];
        std::vector<std::uint8_t> shape;
        for (std::size_t r = 0; r < kFontRows; ++r)
            for (std::size_t c = left; c < right; ++c) {
                ASSERT_LE(ink(r, c), 1);
                shape.push_back(ink(r, c));
                // Every ink pixel has an ink neighbour beside it: no stroke is one pixel wide.
                if (ink(r, c)) {
                    EXPECT_TRUE((c > left && ink(r, c - 1)) || (c + 1 < right && ink(r, c + 1)))
                        << "thin at " << r << "," << c - left;
                }
            }
        // Glyphs lie side by side in the strip, so this column keeps neighbours apart.
        for (std::size_t r = 0; r < kFontRows; ++r) EXPECT_EQ(ink(r, right - 1), 0) << r;
        EXPECT_GT(std::count(shape.begin(), shape.end(), 1), 3);
        // Only the two full stops are alike.
        if (fontChars[i] != '.' || i == 26) {
            // Index 26 is the first full stop, after the 26 letters; the second, at 27, is
            // skipped.
            EXPECT_TRUE(shapes.insert(shape).second);
        }
    }
}

} // namespace
} // namespace blockshift::data

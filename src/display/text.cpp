/*
 * Draws text blocks by walking their bytes with a pen, a 16-bit screen offset. drawText handles
 * the control bytes itself and passes the rest to drawGlyph, whose returned width moves the pen
 * on; an unknown byte returns 0 and leaves the pen in place.
 */
#include "display/text.hpp"

#include <algorithm>

#include "data/font.hpp"
#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::display {

namespace {

constexpr std::uint8_t kEndLine = 0x00;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kEndBlock = 0xFF;
constexpr std::uint16_t kSpaceWidth = 8;

// Moves the caller's pointer past both bytes, so a 0x00 or 0xFF inside an offset is not taken for
// a control byte. Bytes 0x34, 0x12 give 0x1234.
std::uint16_t readOffset(const std::uint8_t*& p) {
    const auto offset = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    p += 2;
    return offset;
}

} // namespace

void drawText(Game& g, const std::uint8_t* block) {
    std::uint16_t pen = readOffset(block);
    for (;;) {
        const std::uint8_t ch = *block++;
        if (ch == kEndBlock) return;
        if (ch == kEndLine)
            pen = readOffset(block);
        else if (ch == kSpace)
            pen = static_cast<std::uint16_t>(pen + kSpaceWidth);
        else
            pen = static_cast<std::uint16_t>(pen + drawGlyph(g, ch, pen));
    }
}

std::uint16_t drawGlyph(Game& g, std::uint8_t ch, std::uint16_t offset) {
    // The byte after the 39 characters only ends the search; it has no glyph.
    const auto chars = std::span(data::fontChars).first(data::kGlyphCount);
    const auto found = std::find(chars.begin(), chars.end(), ch);
    if (found == chars.end()) return 0;
    const auto i = static_cast<std::size_t>(found - chars.begin());
    // The width is the distance to the next glyph's start, 7 for starts 10 and 17, so the last
    // glyph needs one more entry after its own.
    const auto width =
        static_cast<std::uint16_t>(data::glyphOffsets[i + 1] - data::glyphOffsets[i]);
    copyRect(g.screen(), data::fontBitmap, data::glyphOffsets[i], offset,
             static_cast<std::uint16_t>(data::kFontRows), width);
    return width;
}

} // namespace blockshift::display

#pragma once
// The built-in proportional font: 39 glyphs side by side in one 9-row strip with the picture
// pitch of 320, so a glyph is copied to the screen like any picture rectangle. Ink is 1 (palette
// white), background 0; every glyph's last column is blank and spaces it from the next.
#include <array>
#include <cstdint>

namespace blockshift::data {

constexpr std::size_t kFontRows = 9;
constexpr std::size_t kFontPitch = 320;
constexpr std::size_t kGlyphCount = 39;

// The characters in glyph order, then 0x90, which no text contains. The full stop stands twice;
// a lookup takes the first.
extern const std::array<std::uint8_t, kGlyphCount + 1> fontChars;

// Start column of glyphs 0 to 38, then the end column 320 of the last: glyph i is
// glyphOffsets[i + 1] - glyphOffsets[i] pixels wide.
extern const std::array<std::uint16_t, kGlyphCount + 1> glyphOffsets;

extern const std::array<std::uint8_t, kFontRows * kFontPitch> fontBitmap;

} // namespace blockshift::data

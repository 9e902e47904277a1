#pragma once
// Builds TextBlocks at compile time: per line a 16-bit little-endian screen offset and the
// characters, 0x00 before the next line's offset, 0xFF at the end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/types.hpp"

namespace blockshift::data {

// One line of a TextBlock: the top-left pixel of its first glyph and its characters.
struct TextLine {
    std::uint16_t x, y;
    std::string_view text;
};

template <std::size_t Lines> constexpr std::size_t textBlockSize(const TextLine (&lines)[Lines]) {
    std::size_t size = 0;
    for (const auto& line : lines) size += 2 + line.text.size() + 1; // offset, text, 0x00 or 0xFF
    return size;
}

template <std::size_t Size, std::size_t Lines>
constexpr std::array<std::uint8_t, Size> makeTextBlock(const TextLine (&lines)[Lines]) {
    std::array<std::uint8_t, Size> block{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < Lines; ++i) {
        const std::uint16_t offset = screenOffset(lines[i].x, lines[i].y);
        block[at++] = static_cast<std::uint8_t>(offset & 0xFF);
        block[at++] = static_cast<std::uint8_t>(offset >> 8);
        for (char c : lines[i].text) block[at++] = static_cast<std::uint8_t>(c);
        block[at++] = i + 1 == Lines ? 0xFF : 0x00;
    }
    return block;
}

} // namespace blockshift::data

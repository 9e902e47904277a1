#pragma once
// The TextBlocks of the device choice, the two-player messages and the pause: a 16-bit
// little-endian screen offset, characters, 0x00 with a new offset between lines, 0xFF at the end.
#include <array>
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

inline constexpr TextLine kNoMouseLines[] = {{97, 85, "no mouse found"},
                                             {85, 100, "keyboard mode on"}};
inline constexpr TextLine kMouseFoundLines[] = {{68, 80, "mouse system detected"},
                                                {14, 95, "press m and k for pointing device"},
                                                {54, 105, "m mouse      k keyboard"}};
inline constexpr TextLine kMouseChosenLines[] = {{100, 145, "mouse mode on"}};
inline constexpr TextLine kKeyboardChosenLines[] = {{88, 145, "keyboard mode on"}};
inline constexpr TextLine kGetReadyPlayer1Lines[] = {{120, 84, "get ready"},
                                                     {126, 100, "player 1"}};
inline constexpr TextLine kGetReadyPlayer2Lines[] = {{120, 84, "get ready"},
                                                     {126, 100, "player 2"}};
inline constexpr TextLine kGamePausedLines[] = {{105, 95, "game paused"}};

inline constexpr auto noMouseText = makeTextBlock<textBlockSize(kNoMouseLines)>(kNoMouseLines);
inline constexpr auto mouseFoundText =
    makeTextBlock<textBlockSize(kMouseFoundLines)>(kMouseFoundLines);
inline constexpr auto mouseChosenText =
    makeTextBlock<textBlockSize(kMouseChosenLines)>(kMouseChosenLines);
inline constexpr auto keyboardChosenText =
    makeTextBlock<textBlockSize(kKeyboardChosenLines)>(kKeyboardChosenLines);
inline constexpr auto getReadyPlayer1Text =
    makeTextBlock<textBlockSize(kGetReadyPlayer1Lines)>(kGetReadyPlayer1Lines);
inline constexpr auto getReadyPlayer2Text =
    makeTextBlock<textBlockSize(kGetReadyPlayer2Lines)>(kGetReadyPlayer2Lines);
inline constexpr auto gamePausedText =
    makeTextBlock<textBlockSize(kGamePausedLines)>(kGamePausedLines);

} // namespace blockshift::data

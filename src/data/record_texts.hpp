#pragma once
// The texts of the save and load dialogs, as TextBlocks: a 16-bit screen offset, low byte
// first, the characters, then 0xFF.
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::data {

template <std::size_t N>
constexpr std::array<std::uint8_t, N + 2> oneLineText(std::uint16_t at, const char (&text)[N]) {
    std::array<std::uint8_t, N + 2> block{};
    block[0] = static_cast<std::uint8_t>(at & 0xFF);
    block[1] = static_cast<std::uint8_t>(at >> 8);
    for (std::size_t i = 0; i + 1 < N; ++i) block[2 + i] = static_cast<std::uint8_t>(text[i]);
    block[N + 1] = 0xFF;
    return block;
}

inline constexpr auto kSaveGameText = oneLineText(screenOffset(118, 84), "save game");
inline constexpr auto kLoadGameText = oneLineText(screenOffset(118, 84), "load game");
inline constexpr auto kFileNameText = oneLineText(screenOffset(90, 100), "filename:");
inline constexpr auto kLoadErrorText = oneLineText(screenOffset(118, 92), "loaderror");
inline constexpr auto kSaveErrorText = oneLineText(screenOffset(118, 92), "saveerror");

// The name field of both dialogs starts right behind "filename:".
constexpr std::uint16_t kFileNameFieldAt = screenOffset(160, 100);

} // namespace blockshift::data

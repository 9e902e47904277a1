#pragma once
// The two waits outside the main loops: the name field and the wait for a key or a click.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::input {

constexpr std::uint16_t kNameLetters = 7;
constexpr std::uint16_t kGlyphRows = 9;

// Takes up to seven letters into `buffer` (from its first byte) with their glyphs drawn from
// screen offset `offset`, until Enter or Esc; both keep the letters. Sets nameLength.
void readName(Game& g, std::uint8_t* buffer, std::uint16_t offset);

// Returns after a key that gives a mailbox code, or a full left click; a button already held
// on entry has to be released first.
void waitKeyOrClick(Game& g);

} // namespace blockshift::input

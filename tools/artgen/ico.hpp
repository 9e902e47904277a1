#pragma once
// The icon as a Windows .ico file: every size of kIconSizes in one file, each a 32-bit DIB with
// its alpha and the 1-bit mask that older shells read, so every Windows and Wine can show it.
#include <cstdint>
#include <vector>

namespace blockshift::art {

// The bytes of the .ico holding drawIcon at every size, in the game's colours.
std::vector<std::uint8_t> encodeIco();

} // namespace blockshift::art

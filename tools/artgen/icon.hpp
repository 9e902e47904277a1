#pragma once
// The program's icon: the four colours of level 1's pattern, a quarter each, laid in the game's
// own tiles, drawn pixel for pixel at each size rather than scaled where a level's tiles fit.
#include <cstdint>
#include <vector>

namespace blockshift::art {

// The sizes a desktop looks for, in pixels. dist/CMakeLists.txt reads them from this one line.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// size x size palette indices, row by row.
std::vector<std::uint8_t> drawIcon(int size);

} // namespace blockshift::art

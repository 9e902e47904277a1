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

// The web page's icons: the file name, its side in pixels, and whether the motif must stay
// inside the central circle of 80 % of the side that a launcher's mask may leave (the ones a
// launcher crops or puts on a plate are opaque).
struct WebIcon {
    const char* name;
    int size;
    bool maskable;
    bool opaque;
};
constexpr WebIcon kWebIcons[] = {
    {"icon-192.png", 192, false, false},          {"icon-512.png", 512, false, false},
    {"icon-maskable-512.png", 512, true, true},   {"apple-touch-icon.png", 180, false, true},
    {"favicon.png", 32, false, false},
};

std::vector<std::uint8_t> drawWebIcon(const WebIcon& icon);

} // namespace blockshift::art

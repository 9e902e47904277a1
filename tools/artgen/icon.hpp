#pragma once
// The program's icon: level 1's pattern of four blocks on a board, its second row slid half a
// cell to the right as a move leaves it, with an arrow the way it goes on the sizes that have
// room. Drawn at each size rather than scaled, on a clear background.
#include <cstdint>
#include <vector>

namespace blockshift::art {

// The sizes a desktop looks for, in pixels. dist/CMakeLists.txt reads them from this one line.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The palette entry of the icons' clear pixels; the art uses 0 to 31 only.
constexpr std::uint8_t kIconClear = 255;

// size x size palette indices, row by row; kIconClear where the background shows through.
// Any size of 16 pixels or more.
std::vector<std::uint8_t> drawIcon(int size);

// The web page's icons: the file name, its side in pixels, whether the motif must stay inside
// the central circle of 80 % of the side that a launcher's mask may leave, and whether the icon
// is opaque (on a plate of the game's deep blue) because its user crops or fills it.
struct WebIcon {
    const char* name;
    int size;
    bool maskable;
    bool opaque;
};
constexpr WebIcon kWebIcons[] = {
    {"icon-192.png", 192, false, false},        {"icon-512.png", 512, false, false},
    {"icon-maskable-512.png", 512, true, true}, {"apple-touch-icon.png", 180, false, true},
    {"favicon.png", 32, false, false},
};

std::vector<std::uint8_t> drawWebIcon(const WebIcon& icon);

} // namespace blockshift::art

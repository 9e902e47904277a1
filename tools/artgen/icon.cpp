#include "icon.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "art.hpp"
#include "data/targets.hpp"
#include "look.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

// The plate behind the opaque icons.
constexpr int kIconPlate = kNight;

int blockColour(int row, int column) {
    return data::level1Blocks[std::size_t((row / 2) * 2 + column / 2)];
}

// Below 6 pixels a tile is its colour only, and the dark ones take a lighter neighbour so
// that they still show on a dark desktop: the deep blue has a contrast of 2.5 : 1 on black,
// its lavender neighbour 6.4 : 1.
int smallTileColour(int c) {
    switch (c) {
    case kMaroon: return kRed;
    case kForest: return kGreen;
    case kBlue: return kLavender;
    default: return c;
    }
}

Sprite tileOfSize(int c, int size) {
    if (size >= 8) return cushionTile(c, size);
    Sprite s(size, size, smallTileColour(c));
    if (size >= 4) s.bevel(0, 0, size, size, shadesOf(c).light, shadesOf(c).dark);
    return s;
}

// 16 pixels: the bare pattern, 3-pixel squares, a pixel apart along the rows and two between
// the blocks' rows, which fills the 16 rows exactly; the second row is slid a pixel right,
// which fills the 16 columns. Nothing smaller than 3 pixels would stay crisp.
Sprite smallMotif(int side) {
    Sprite s(side, side);
    const int x0 = (side - 16) / 2, y0 = (side - 16) / 2;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            s.fill(x0 + 4 * c + (r == 1 ? 1 : 0), y0 + 4 * r + (r >= 2 ? 1 : 0), 3, 3,
                   smallTileColour(blockColour(r, c)));
    return s;
}

// The board in a frame (a black outline and a raised rim), 4 x 4 tiles `gap` apart, row 1 slid
// right by half a cell so that its last tile stands out over the frame.
Sprite motif(int side) {
    if (side < 20) return smallMotif(side);
    const int margin = side > 32 ? side / 32 : 0;
    const int rim = std::max(1, side / 64), gap = std::max(1, side / 48), edge = 1 + rim;
    int tile = 1;
    for (int t = 2; 2 * edge + 5 * gap + 4 * t + (t + gap) / 2 <= side - 2 * margin; ++t) tile = t;
    const int pitch = tile + gap, shift = pitch / 2;
    const int board = 2 * edge + 5 * gap + 4 * tile;
    const int poke = std::max(0, shift - edge - gap);
    const int x0 = (side - board - poke) / 2, y0 = (side - board) / 2;

    Sprite s(side, side);
    s.frame(x0, y0, board, board, kBlack);
    s.fill(x0 + 1, y0 + 1, board - 2, board - 2, kBlack);
    s.bevel(x0 + 1, y0 + 1, board - 2, board - 2, kIce, kSteel, rim);
    s.fill(x0 + edge, y0 + edge, board - 2 * edge, board - 2 * edge, kBlack);
    const int inner = edge + gap;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int dx = r == 1 ? shift : 0;
            s.draw(tileOfSize(blockColour(r, c), tile), x0 + inner + c * pitch + dx,
                   y0 + inner + r * pitch);
        }
    // Where the row has moved from, an arrow head the way it went, as tall as the room allows.
    const int room = shift - gap;
    if (room >= 3) {
        const int half = std::min((tile - 1) / 2, room - 1);
        const int ax = x0 + inner + (room - half - 1) / 2, cy = y0 + inner + pitch + tile / 2;
        for (int i = 0; i <= half; ++i) s.fill(ax + i, cy - (half - i), 1, 2 * (half - i) + 1, kWhite);
    }
    return s;
}

std::vector<std::uint8_t> onBackground(const Sprite& s, int size, int background) {
    std::vector<std::uint8_t> pixels(std::size_t(size) * std::size_t(size),
                                     static_cast<std::uint8_t>(background));
    const int at = (size - s.width) / 2;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) >= 0)
                pixels[std::size_t(at + y) * std::size_t(size) + std::size_t(at + x)] =
                    static_cast<std::uint8_t>(s.at(x, y));
    return pixels;
}

} // namespace

std::vector<std::uint8_t> drawIcon(int size) {
    if (size < 16) throw std::runtime_error("no icon of " + std::to_string(size) + " pixels");
    return onBackground(motif(size), size, kIconClear);
}

std::vector<std::uint8_t> drawWebIcon(const WebIcon& icon) {
    if (!icon.opaque) return drawIcon(icon.size);
    // A mask may leave only the circle of 80 % of the side: the motif's square fits inside it
    // (side 0.8 / sqrt 2, a little less). An opaque icon that no mask crops keeps a border of
    // its plate a twelfth of the side wide.
    const int side = icon.maskable ? icon.size * 55 / 100 : icon.size * 5 / 6;
    return onBackground(motif(side), icon.size, kIconPlate);
}

} // namespace blockshift::art

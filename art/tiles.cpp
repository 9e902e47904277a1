// Board tiles: a square in the cell's own colour, so the big board shows the same pattern as the
// small view, which paints the colour itself. Every colour also has a mark of its own, drawn in
// a lighter or darker colour than it, so that two colours a player cannot tell apart still make
// two different tiles: the same mark on every level, twice as large on the big tiles.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "art.hpp"
#include "data/board_views.hpp"
#include "look.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

// A mark's ink: the colour's light or dark shade, or a palette entry of its own.
constexpr int kLighter = -1, kDarker = -2;

struct Mark {
    int colour;
    const char* rows; // 4 x 4, '#' marked, rows separated by '|'
    int ink;          // kLighter, kDarker or a palette entry
};

// Colours that look alike (the blues and slates, the whites and greys, the reds and greens
// that a colour-blind player confuses) have marks of different kinds: solid or open, straight
// or slanted, one piece or several. On level 4's 6-pixel tiles a shape alone is too small to
// tell two tiles apart, so of two colours that merge for one kind of colour vision one has a
// mark lighter than itself and the other a darker one (red and forest, red and amber, amber and
// green, maroon and forest, purple and dusk, azure and steel, slate and rose); where both must be
// dark, one mark is much the darker (cyan's and ice's, lime's beside yellow's and mint's).
// clang-format off
constexpr Mark kMarks[] = {
    {kWhite, "....|....|....|....", kDarker},  // plain
    {kIce, "#.#.|.#.#|#.#.|.#.#", kDarker},    // fine check
    {kCyan, ".##.|####|####|.##.", kNight},   // round blob
    {kGrey, "#..#|....|....|#..#", kDarker},    // four corners
    {kDarkGrey, "####|#..#|#..#|####", kLighter}, // open square
    {kMoss, "#.#.|#.#.|#.#.|#.#.", kLighter},    // upright stripes
    {kSteel, "####|....|####|....", kLighter},   // level stripes
    {kSlate, "#..#|.##.|.##.|#..#", kIce},   // cross
    {kNight, "#..#|.##.|....|....", kLighter},   // vee
    {kAzure, "#...|.#..|..#.|...#", kDarker},   // falling slant
    {kBlue, ".##.|#..#|#..#|.##.", kLighter},    // ring
    {kLavender, "##..|##..|..##|..##", kLighter}, // coarse check
    {kDusk, "#.#.|....|#.#.|....", kDarker},    // dots
    {kPurple, "#...|##..|###.|####", kLighter},  // wedge
    {kRose, "...#|..#.|.#..|#...", kRust},    // rising slant
    {kPink, "####|....|....|####", kDarker},   // top and bottom bars
    {kRed, "#...|#...|#...|####", kYellow},     // corner
    {kMaroon, "....|.##.|.##.|....", kLighter},  // dot
    {kRust, "##..|##..|##..|##..", kDarker},    // left half
    {kAmber, "##..|##..|....|....", kDarker},   // small square
    {kYellow, ".##.|#..#|....|....", kDarker}, // roof
    {kMint, "....|....|####|####", kDarker},   // lower half
    {kLime, "####|.##.|.##.|.##.", kForest},   // tee
    {kGreen, "....|####|####|....", kLighter},   // band
    {kForest, ".##.|.##.|.##.|.##.", kDarker},  // upright bar
};
// clang-format on

const Mark& markOf(int c) {
    for (const Mark& m : kMarks)
        if (m.colour == c) return m;
    throw std::runtime_error("no tile mark for colour " + std::to_string(c));
}

// The mark of colour `c` drawn at (x, y) with each of its pixels `scale` pixels square.
void drawMark(Sprite& s, int c, int x, int y, int scale) {
    const Mark& m = markOf(c);
    const Shades sh = shadesOf(c);
    const int ink = m.ink == kLighter ? sh.light : m.ink == kDarker ? sh.dark : m.ink;
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            if (m.rows[r * 5 + col] == '#')
                s.fill(x + col * scale, y + r * scale, scale, scale, ink);
}

} // namespace

Sprite cushionTile(int c, int size) {
    const Shades sh = shadesOf(c);
    Sprite s(size, size, c);
    const int bevel = std::max(1, size / 8), scale = std::max(1, size / 8);
    s.bevel(0, 0, size, size, sh.light, sh.dark, bevel);
    drawMark(s, c, (size - 4 * scale) / 2, (size - 4 * scale) / 2, scale);
    const int shine = std::max(1, size / 16);
    s.fill(bevel, bevel, shine, shine, kWhite);
    return s;
}

Sprite tileLook(int level, int c) {
    const int size = data::bigViewLayouts.at(std::size_t(level)).cellSize;
    const Shades sh = shadesOf(c);
    Sprite s(size, size, c);
    switch (level) {
    case 0: return cushionTile(c, size);
    case 1:
        s.bevel(0, 0, size, size, sh.light, sh.dark);
        drawMark(s, c, 3, 3, 1);
        break;
    case 2:
        // These tiles abut; the black last row and column keep the cells apart and are the
        // shadow to the lit top and left edges.
        s.fill(0, 0, size - 1, 1, sh.light);
        s.fill(0, 0, 1, size - 1, sh.light);
        s.fill(size - 1, 0, 1, size, kBlack);
        s.fill(0, size - 1, size, 1, kBlack);
        drawMark(s, c, 2, 2, 1);
        break;
    case 3:
        // Too small for a bevel beside the mark: the gap between the cells frames them.
        drawMark(s, c, 1, 1, 1);
        break;
    default: throw std::runtime_error("no such level");
    }
    return s;
}

} // namespace blockshift::art

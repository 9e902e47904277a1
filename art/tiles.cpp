// Board tiles: a square in the cell's own colour, so the big board shows the same pattern as the
// small view, which paints the colour itself. Every colour also has a mark of its own, drawn in
// a lighter or darker shade of it, so that two colours a player cannot tell apart still make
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

struct Mark {
    int colour;
    const char* rows; // 4 x 4, '#' marked, rows separated by '|'
    bool light;       // drawn in the light shade, else in the dark one
};

// Colours that look alike (the blues and slates, the whites and greys, the reds and greens
// that a colour-blind player confuses) have marks of different kinds: solid or open, straight
// or slanted, one piece or several. Each mark is in whichever shade of its colour stands out
// from it more for every kind of colour vision.
// clang-format off
constexpr Mark kMarks[] = {
    {kWhite, "....|....|....|....", false},  // plain
    {kIce, "#.#.|.#.#|#.#.|.#.#", false},    // fine check
    {kCyan, ".##.|####|####|.##.", false},   // round blob
    {kGrey, "#..#|....|....|#..#", false},    // four corners
    {kDarkGrey, "####|#..#|#..#|####", true}, // open square
    {kMoss, "#.#.|#.#.|#.#.|#.#.", true},    // upright stripes
    {kSteel, "####|....|####|....", true},   // level stripes
    {kSlate, "#..#|.##.|.##.|#..#", true},   // cross
    {kNight, "#..#|.##.|....|....", true},   // vee
    {kAzure, "#...|.#..|..#.|...#", true},   // falling slant
    {kBlue, ".##.|#..#|#..#|.##.", true},    // ring
    {kLavender, "##..|##..|..##|..##", true}, // coarse check
    {kDusk, "#.#.|....|#.#.|....", true},    // dots
    {kPurple, "#...|##..|###.|####", true},  // wedge
    {kRose, "...#|..#.|.#..|#...", true},    // rising slant
    {kPink, "####|....|....|####", false},   // top and bottom bars
    {kRed, "#...|#...|#...|####", false},     // corner
    {kMaroon, "....|.##.|.##.|....", true},  // dot
    {kRust, "##..|##..|##..|##..", false},    // left half
    {kAmber, "##..|##..|....|....", true},   // small square
    {kYellow, ".##.|#..#|....|....", false}, // roof
    {kMint, "....|....|####|####", false},   // lower half
    {kLime, "####|.##.|.##.|.##.", false},   // tee
    {kGreen, "....|####|####|....", true},   // band
    {kForest, ".##.|.##.|.##.|.##.", false},  // upright bar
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
    const int ink = m.light ? sh.light : sh.dark;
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

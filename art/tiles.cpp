// Board tiles: a bevelled square in the cell's own colour, lit from the top left, so the big
// board shows the same pattern as the small view, which paints the colour itself.
#include <stdexcept>

#include "art.hpp"
#include "data/board_views.hpp"
#include "look.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

struct Shades {
    int light, dark;
};

// The lighter and darker neighbour of each cell colour in the palette; never 0, since the
// tiles of levels 1 and 2 are sprites, in which 0 would end a row.
Shades shadesOf(int c) {
    switch (c) {
    case kPink: return {kWhite, kPurple};
    case kLavender: return {kIce, kDusk};
    case kDusk: return {kLavender, kAbyss};
    case kMint: return {kWhite, kMoss};
    case kMoss: return {kMint, kDarkGrey};
    case kIce: return {kWhite, kSteel};
    case kSteel: return {kIce, kSlate};
    case kSlate: return {kSteel, kNight};
    case kNight: return {kSlate, kAbyss};
    case kPurple: return {kPink, kDusk};
    case kRose: return {kPink, kMaroon};
    case kRust: return {kMaroon, kDarkGrey};
    case kWhite: return {kWhite, kGrey};
    case kGrey: return {kWhite, kDarkGrey};
    case kDarkGrey: return {kGrey, kAbyss};
    case kCyan: return {kWhite, kAzure};
    case kAzure: return {kCyan, kNight};
    case kBlue: return {kLavender, kAbyss};
    case kRed: return {kAmber, kMaroon};
    case kMaroon: return {kRed, kRust};
    case kAmber: return {kYellow, kOlive};
    case kYellow: return {kWhite, kAmber};
    case kLime: return {kMint, kGreen};
    case kGreen: return {kLime, kForest};
    case kForest: return {kGreen, kAbyss};
    default: throw std::runtime_error("no tile shades for colour " + std::to_string(c));
    }
}

} // namespace

Sprite tileLook(int level, int c) {
    const int size = data::bigViewLayouts.at(std::size_t(level)).cellSize;
    const Shades sh = shadesOf(c);
    Sprite s(size, size, c);
    switch (level) {
    case 0:
        // A cushion: two-pixel bevel and an inset ring a third of the way in.
        s.bevel(0, 0, size, size, sh.light, sh.dark, 2);
        s.bevel(4, 4, size - 8, size - 8, sh.dark, sh.light);
        s.set(2, 2, kWhite);
        break;
    case 1:
        s.bevel(0, 0, size, size, sh.light, sh.dark);
        s.set(1, 1, sh.light);
        s.set(2, 2, kWhite);
        break;
    case 2:
        // These tiles abut; the black last row and column keep the cells apart.
        s.bevel(0, 0, size - 1, size - 1, sh.light, sh.dark);
        s.fill(size - 1, 0, 1, size, kBlack);
        s.fill(0, size - 1, size, 1, kBlack);
        break;
    case 3: s.bevel(0, 0, size, size, sh.light, sh.dark); break;
    default: throw std::runtime_error("no such level");
    }
    return s;
}

} // namespace blockshift::art

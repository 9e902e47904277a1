// The line markers around the big board: small plates with an arrow the way the line moves.
// Each level has plates of its own colours; the highlighted look is lit gold, the same on all.
#include <stdexcept>

#include "art.hpp"
#include "data/levels.hpp"
#include "look.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

struct PlateColours {
    int rim, light, face, dark, arrow, arrowShadow;
};

constexpr PlateColours kNormal[kLevels] = {
    {kAbyss, kIce, kSteel, kDeep, kWhite, kNight},
    {kRust, kAmber, kOlive, kRust, kAmber, kRust},
    {kForest, kMint, kGreen, kForest, kWhite, kForest},
    {kAbyss, kLavender, kPurple, kAbyss, kWhite, kAbyss},
};
// Lit gold with a red arrow; on the small plates, where the arrow fills the plate, the arrow
// itself glows yellow on red.
constexpr PlateColours kLit = {kRust, kWhite, kYellow, kAmber, kRed, kMaroon};
constexpr PlateColours kLitSmall = {kMaroon, kYellow, kRed, kMaroon, kYellow, kMaroon};

// An arrow pointing up inside a w x h box: a head as wide as the box allows, then a shaft.
Sprite upArrow(int w, int h) {
    Sprite a(w, h);
    const int centreLeft = (w - 1) / 2, centreRight = w / 2; // one or two middle columns
    const int head = (w + 1) / 2;                              // rows of the head
    int shaft = std::max(1, w / 3);
    if ((shaft & 1) != (w & 1)) ++shaft;
    int y = 0;
    for (; y < head && y < h; ++y)
        for (int x = centreLeft - y; x <= centreRight + y; ++x) a.set(x, y, 1);
    const int s0 = (w - shaft) / 2;
    for (; y < h; ++y)
        for (int x = s0; x < s0 + shaft; ++x) a.set(x, y, 1);
    return a;
}

// The arrow of `direction` for a marker of w x h.
Sprite arrowFor(int direction, int w, int h) {
    switch (direction) {
    case 1: return upArrow(w, h);
    case 3: return flipVertical(upArrow(w, h));
    case 4: return transpose(upArrow(h, w));
    case 2: return flipHorizontal(transpose(upArrow(h, w)));
    default: throw std::runtime_error("no such direction");
    }
}

} // namespace

Sprite markerLook(int level, int direction, bool highlighted) {
    const data::MarkerLayout& m = data::markerLayouts.at(std::size_t(level));
    const bool column = direction == 1 || direction == 3;
    const int w = column ? m.columnMarkerWidth : m.rowMarkerWidth;
    const int h = column ? m.columnMarkerHeight : m.rowMarkerHeight;
    const bool small = std::min(w, h) < 11;
    const PlateColours& c = highlighted ? (small ? kLitSmall : kLit) : kNormal[level];

    Sprite s(w, h, c.face);
    s.frame(0, 0, w, h, c.rim);
    s.bevel(1, 1, w - 2, h - 2, c.light, c.dark);

    // On the small plates of levels 3 and 4 the arrow takes all the room inside the rim.
    const int across = column ? w : h, along = column ? h : w;
    const int margin = across >= 16 ? 3 : across >= 11 ? 2 : across >= 8 ? 1 : 0;
    const int aw = across - 2 * margin;
    const int ah = std::min(along - 2 * margin, 3 * ((aw + 1) / 2));
    Sprite arrow = column ? arrowFor(direction, aw, ah) : arrowFor(direction, ah, aw);
    const int ax = (w - arrow.width) / 2, ay = (h - arrow.height) / 2;
    if (!small)
        for (int y = 0; y < arrow.height; ++y)
            for (int x = 0; x < arrow.width; ++x)
                if (arrow.at(x, y) > 0 && ax + x + 1 < w - 1 && ay + y + 1 < h - 1)
                    s.set(ax + x + 1, ay + y + 1, c.arrowShadow);
    for (int y = 0; y < arrow.height; ++y)
        for (int x = 0; x < arrow.width; ++x)
            if (arrow.at(x, y) > 0) s.set(ax + x, ay + y, c.arrow);
    return s;
}

} // namespace blockshift::art

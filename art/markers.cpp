// The line markers around the big board: plates with a dark outline and an arrow the way the
// line moves. Each level has plates of its own colours; the highlighted look is the same plate
// lit up, its face bright and its arrow dark, so a selected marker stands out from its row
// without leaving the level's colours.
#include <algorithm>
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

struct LevelPlates {
    PlateColours normal, lit;
};

// clang-format off
constexpr LevelPlates kPlates[kLevels] = {
    // Blue steel; lit, the plate glows ice blue.
    {{kAbyss, kIce, kSteel, kDeep, kWhite, kNight}, {kWhite, kWhite, kCyan, kAzure, kAbyss, kSky}},
    // Dark bronze with a cream arrow; lit, polished gold with a dark arrow.
    {{kDarkGrey, kAmber, kOlive, kRust, kYellow, kRust}, {kWhite, kWhite, kYellow, kAmber, kMaroon, kAmber}},
    // Jade with a mint edge, apart from the lime of the keyboard selection; lit, pale jade.
    {{kAbyss, kMint, kGreen, kAbyss, kWhite, kAbyss}, {kWhite, kWhite, kMint, kGreen, kForest, kMint}},
    // Violet on slate; lit, pink starlight.
    {{kDarkGrey, kLavender, kPurple, kDarkGrey, kWhite, kDarkGrey}, {kWhite, kWhite, kPink, kLavender, kAbyss, kLavender}},
};
// clang-format on

// An arrow pointing up in a box `w` wide: a head of rows 2, 4, 6, ... (or 1, 3, 5, ... for an
// odd width) as wide as the box, then a shaft a third as wide, down to `h` rows.
Sprite upArrow(int w, int h) {
    Sprite a(w, h);
    const int head = (w + 1) / 2;
    int shaft = std::max(1, (w + 1) / 3);
    if ((shaft & 1) != (w & 1)) ++shaft;
    int y = 0;
    for (; y < head && y < h; ++y) {
        const int half = w - 2 * (head - 1 - y); // width of this row of the head
        for (int x = (w - half) / 2; x < (w + half) / 2; ++x) a.set(x, y, 1);
    }
    const int s0 = (w - shaft) / 2;
    for (; y < h; ++y)
        for (int x = s0; x < s0 + shaft; ++x) a.set(x, y, 1);
    return a;
}

// The arrow of `direction` for a box of w x h.
Sprite arrowFor(int direction, int w, int h) {
    switch (direction) {
    case 1: return upArrow(w, h);
    case 3: return flipVertical(upArrow(w, h));
    case 4: return transpose(upArrow(h, w));
    case 2: return flipHorizontal(transpose(upArrow(h, w)));
    default: throw std::runtime_error("no such direction");
    }
}

// Level 4's plates are too narrow for a rim on their long sides as well as an arrow inside:
// dark caps at the two ends, a light edge along the length, and a block arrow whose head fills
// the face and whose shaft is three pixels wide: a one-pixel shaft under a head as wide as the
// face reads as a dagger's hilt and blade. The picture lays a shadow beside each
// (markerCastsShadow).
Sprite narrowPlate(const PlateColours& c, int direction, int w, int h) {
    const bool column = direction == 1 || direction == 3;
    const int across = column ? w : h, along = column ? h : w;
    // Drawn pointing up as across x along, then turned.
    Sprite up(across, along, c.face);
    up.fill(0, 0, across, 1, c.rim);
    up.fill(0, along - 1, across, 1, c.rim);
    up.fill(0, 1, 1, along - 2, c.light);
    // The face beside the light edge is `across - 1` wide; the head widens by two a row to
    // fill it (1, 3, 5), the shaft is as wide as the head's middle row and four rows long.
    constexpr int kShaftRows = 4;
    const int face = across - 1, rows = (face + 1) / 2;
    const int top = (along - rows - kShaftRows) / 2, mid = 1 + face / 2;
    for (int r = 0; r < rows; ++r) up.fill(mid - r, top + r, 2 * r + 1, 1, c.arrow);
    up.fill(mid - 1, top + rows, 3, kShaftRows, c.arrow);
    switch (direction) {
    case 1: return up;
    case 3: return flipVertical(up);
    case 4: return transpose(up);
    default: return flipHorizontal(transpose(up));
    }
}

} // namespace

bool markerCastsShadow(int level) {
    const data::MarkerLayout& m = data::markerLayouts.at(std::size_t(level));
    return std::min(m.columnMarkerWidth, m.rowMarkerHeight) < 8;
}

Sprite markerLook(int level, int direction, bool highlighted) {
    const data::MarkerLayout& m = data::markerLayouts.at(std::size_t(level));
    const bool column = direction == 1 || direction == 3;
    const int w = column ? m.columnMarkerWidth : m.rowMarkerWidth;
    const int h = column ? m.columnMarkerHeight : m.rowMarkerHeight;
    const PlateColours& c = highlighted ? kPlates[level].lit : kPlates[level].normal;
    const int across = column ? w : h, along = column ? h : w;
    if (direction < 1 || direction > 4) throw std::runtime_error("no such direction");
    if (markerCastsShadow(level)) return narrowPlate(c, direction, w, h);

    Sprite s(w, h, c.face);
    s.frame(0, 0, w, h, c.rim);
    // A bevel where the plate has room for one beside its arrow; level 3's narrow plates are lit
    // along their length only.
    if (across >= 11) {
        s.bevel(1, 1, w - 2, h - 2, c.light, c.dark);
    } else if (column) {
        s.fill(1, 1, 1, h - 2, c.light);
    } else {
        s.fill(1, 1, w - 2, 1, c.light);
    }

    // Inside the rim and the bevel; the head as wide as that leaves.
    const int inset = across >= 16 ? 3 : across >= 11 ? 2 : 1;
    const int aw = across - 2 * inset;
    const int endInset = across >= 16 ? 3 : 2;
    const int ah = std::min(along - 2 * endInset, 4 * ((aw + 1) / 2) + 1);
    const Sprite arrow = column ? arrowFor(direction, aw, ah) : arrowFor(direction, ah, aw);
    const int ax = (w - arrow.width) / 2, ay = (h - arrow.height) / 2;
    if (across >= 11)
        for (int y = 0; y < arrow.height; ++y)
            for (int x = 0; x < arrow.width; ++x)
                if (arrow.at(x, y) > 0 && ax + x + 1 < w - 2 && ay + y + 1 < h - 2)
                    s.set(ax + x + 1, ay + y + 1, c.arrowShadow);
    for (int y = 0; y < arrow.height; ++y)
        for (int x = 0; x < arrow.width; ++x)
            if (arrow.at(x, y) > 0) s.set(ax + x, ay + y, c.arrow);
    return s;
}

} // namespace blockshift::art

// The hourglass between the control panel and the board: two glass chambers in a wooden stand.
// The game paints the sand inside the chambers and copies one of the neck images over the
// neck on every frame; the rest of the glass is part of the level picture.
#include "art.hpp"
#include "look.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

// Screen geometry the game draws into.
constexpr int kChamberX = 114, kChamberWidth = 13;
constexpr int kUpperY = 19, kLowerY = 109, kChamberRows = 73;
constexpr int kNeckX = 112, kNeckY = 92, kNeckWidth = 16, kNeckRows = 15;
constexpr int kCentre = kChamberX + kChamberWidth / 2; // x 120, the grain's column

constexpr int kBacking = kAbyss;
// Glass two pixels thick, lit from the left.
constexpr int kOuterLeft = kSteel, kInnerLeft = kIce, kInnerRight = kSky, kOuterRight = kSteelDark;
constexpr int kWoodLight = kAmber, kWood = kOlive, kWoodShade = kRust;

// Inner left wall of the neck, as a distance from the centre column, row by row: the upper bulb
// narrows to a one-pixel waist at row 7 and the lower one opens again.
constexpr int kNeckHalfWidth[kNeckRows] = {7, 6, 5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6, 7, 7};

int halfWidthAt(int y) {
    if (y >= kNeckY && y < kNeckY + kNeckRows) return kNeckHalfWidth[y - kNeckY];
    return 7;
}

// The glass of one row, centred on x 120, for screen row y: walls and what lies between.
template <typename Put> void glassRow(int y, int inside, Put put) {
    const int h = halfWidthAt(y);
    for (int x = kCentre - h + 1; x <= kCentre + h - 1; ++x) put(x, inside);
    put(kCentre - h, kInnerLeft);
    put(kCentre + h, kInnerRight);
    put(kCentre - h - 1, kOuterLeft);
    put(kCentre + h + 1, kOuterRight);
}

} // namespace

Sprite neckLook(int frame) {
    Sprite s(kNeckWidth, kNeckRows, kBacking);
    for (int r = 0; r < kNeckRows; ++r)
        glassRow(kNeckY + r, r <= 7 ? kSandAbove : kBlack,
                 [&](int x, int c) { s.set(x - kNeckX, r, c); });
    // Sand runs towards the waist: a glint slides down each slope, one row an image.
    const int step = frame % 8;
    if (step < 6) {
        const int r = step;
        s.set(kCentre - kNeckHalfWidth[r] + 1 - kNeckX, r, kYellow);
        const int r2 = (r + 3) % 6;
        s.set(kCentre + kNeckHalfWidth[r2] - 1 - kNeckX, r2, kYellow);
    }
    // A grain drops through the waist into the lower bulb, where the game then lets it fall.
    static constexpr int kGrainRow[8] = {-1, -1, -1, -1, 7, 10, 13, -1};
    if (kGrainRow[step] >= 0) s.set(kCentre - kNeckX, kGrainRow[step], kSandBelow);
    return s;
}

void drawHourglass(Canvas& c) {
    const int top = kUpperY - 1, bottom = kLowerY + kChamberRows; // the glass's end rows
    c.fill(kCentre - 10, top - 1, 21, bottom - top + 3, kBacking);
    // Posts, lit from the left.
    for (const int px : {kCentre - 13, kCentre + 11}) {
        c.fill(px, top - 1, 1, bottom - top + 3, kWoodLight);
        c.fill(px + 1, top - 1, 1, bottom - top + 3, kWood);
        c.fill(px + 2, top - 1, 1, bottom - top + 3, kWoodShade);
    }
    // Caps, with a brass rim.
    for (const int y : {top - 7, bottom + 2}) {
        c.fill(kCentre - 14, y, 29, 6, kWood);
        c.frame(kCentre - 14, y, 29, 6, kBlack);
        c.bevel(kCentre - 13, y + 1, 27, 4, kWoodLight, kWoodShade);
        c.fill(kCentre - 12, y + (y < 100 ? 4 : 1), 25, 1, kYellow);
    }
    // The glass: chambers, neck and the lower bulb's shoulders; the sand as a turn begins.
    for (int y = top + 1; y < bottom; ++y)
        glassRow(y, y < kNeckY ? kSandAbove : kBlack, [&](int x, int col) { c.set(x, y, col); });
    // Rounded ends.
    for (const int y : {top, bottom}) {
        c.fill(kCentre - 6, y, 13, 1, y == top ? kInnerRight : kOuterRight);
        c.set(kCentre - 7, y, kOuterLeft);
        c.set(kCentre + 7, y, kOuterRight);
        c.fill(kCentre - 5, y == top ? y - 1 : y + 1, 11, 1, kOuterRight);
    }
    c.draw(neckLook(0), kNeckX, kNeckY);
}

} // namespace blockshift::art

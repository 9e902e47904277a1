// The hourglass between the control panel and the board: two glass bulbs between brass caps.
// The game paints the sand in two 13-pixel-wide chambers inside the bulbs and copies one of the
// neck images over the waist on every frame; the rest of the glass is part of the level picture.
#include <algorithm>
#include <cmath>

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
constexpr int kTop = kUpperY - 1, kBottom = kLowerY + kChamberRows; // the glass's end rows

// Glass: a thin wall lit from the left, with a glint down the left of each bulb.
constexpr int kWallLeft = kIce, kWallRight = kSteel, kGlint = kWhite, kEdge = kAbyss;
constexpr int kBrassLight = kYellow, kBrass = kAmber, kBrassShade = kOlive;

// Inner half-width of the waist, row by row: the upper bulb narrows to a one-pixel waist at row
// 7 and the lower one opens again.
constexpr int kNeckHalfWidth[kNeckRows] = {7, 6, 5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6, 7, 7};

// Half-width of a bulb's inside at screen row y: the chamber's 6 (and its wall) at the waist and
// at the caps, swelling to 9 in between. Rows of the waist take the neck table.
int bulbHalfWidth(int y) {
    if (y >= kNeckY && y < kNeckY + kNeckRows) return kNeckHalfWidth[y - kNeckY];
    const bool upper = y < kNeckY;
    // 0 at the cap, 1 at the waist.
    const double t = upper ? double(y - kTop) / double(kNeckY - kTop)
                           : double(kBottom - y) / double(kBottom - kNeckY - kNeckRows + 1);
    const double swell = std::sin(3.14159265 * std::pow(std::clamp(t, 0.0, 1.0), 0.7));
    return 7 + static_cast<int>(std::lround(2.4 * swell));
}

// One row of the glass for screen row y, centred on x 120: the walls and the inside between
// them, which is `inside` in the chamber's columns and empty glass (0) beside them.
template <typename Put> void glassRow(int y, int inside, Put put) {
    const int h = bulbHalfWidth(y);
    for (int x = kCentre - h + 1; x <= kCentre + h - 1; ++x)
        put(x, x >= kChamberX && x < kChamberX + kChamberWidth ? inside : kBlack);
    put(kCentre - h, kWallLeft);
    put(kCentre + h, kWallRight);
    put(kCentre - h - 1, kEdge);
    put(kCentre + h + 1, kEdge);
}

} // namespace

Sprite neckLook(int frame) {
    // Beside the waist the image shows the black of the niche.
    Sprite s(kNeckWidth, kNeckRows, kBlack);
    for (int r = 0; r < kNeckRows; ++r) {
        glassRow(kNeckY + r, r <= 7 ? kSandAbove : kBlack,
                 [&](int x, int c) { s.set(x - kNeckX, r, c); });
    }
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
    // A black niche with rounded corners, two pixels clear of the left markers at x 134.
    const int nx = kCentre - 11, ny = kTop - 9, nw = 23, nh = kBottom - kTop + 19;
    c.fill(nx + 1, ny, nw - 2, nh, kBlack);
    c.fill(nx, ny + 1, nw, nh - 2, kBlack);
    // The glass: chambers, waist and bulbs, with the sand as a turn begins.
    for (int y = kTop + 1; y < kBottom; ++y)
        glassRow(y, y < kNeckY ? kSandAbove : kBlack, [&](int x, int col) { c.set(x, y, col); });
    // Glints: a short bright streak and a dot down the left of each bulb.
    for (const int y0 : {kTop + 6, kLowerY + 12})
        for (int y = y0; y < y0 + 30; ++y) {
            const int h = bulbHalfWidth(y);
            if (h >= 8 && (y - y0) % 12 < 9) c.set(kCentre - h + 1, y, kGlint);
        }
    // The glass's rounded ends, under the caps.
    for (const int y : {kTop, kBottom}) {
        c.fill(kCentre - 6, y, 13, 1, y == kTop ? kWallLeft : kWallRight);
        c.set(kCentre - 7, y, kEdge);
        c.set(kCentre + 7, y, kEdge);
    }
    // Brass caps, rounded at their ends, with a rim where they hold the glass.
    for (const int y : {kTop - 7, kBottom + 1}) {
        c.fill(kCentre - 10, y + 1, 21, 5, kBrass);
        c.fill(kCentre - 11, y + 2, 23, 3, kBrass);
        c.fill(kCentre - 10, y + 1, 21, 1, kBrassLight);
        c.fill(kCentre - 11, y + 2, 1, 3, kBrassLight);
        c.fill(kCentre - 10, y + 5, 21, 1, kBrassShade);
        c.fill(kCentre + 11, y + 2, 1, 3, kBrassShade);
    }
    c.draw(neckLook(0), kNeckX, kNeckY);
}

} // namespace blockshift::art

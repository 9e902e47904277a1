// The four level backgrounds: the control panel with its buttons, windows and the small board's
// well on the left, the hourglass, and the big board's well ringed by its line markers. The
// layout is the same on every level; the surfaces and colours are each level's own.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art.hpp"
#include "data/buttons.hpp"
#include "data/levels.hpp"
#include "data/slide.hpp"
#include "letters.hpp"
#include "look.hpp"
#include "texture.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

struct Theme {
    int panelLight, panelDark, panelEdge; // the control panel's bevel
    int wellLight, wellDark;              // the bevel round a sunken window
    std::vector<int> titleRamp;
    int titleOutline;
    int caption, captionShadow;
    // The tray that holds the hourglass, the board and its markers, flat so that nothing of the
    // background runs into a marker.
    int trayFace, trayLight, trayDark;
    // The panel's surface where its streaks, grain, veins or strata are kept off a fixture.
    int panelPlain;
    // The fewest pixels a piece of grain or vein keeps; a stub that a fixture cut off reads as a
    // scratch or a speck of dirt.
    int grainMinPixels;
};

// clang-format off
const Theme kThemes[kLevels] = {
    // Brushed steel on blue steel.
    {kIce, kDeep, kAbyss, kIce, kAbyss, {kWhite, kIce, kSky, kSteel, kSteelDark}, kAbyss, kAbyss, kSky,
     kNight, kSteelDark, kAbyss, kSteel, 0},
    // Bronze and olive wood on mahogany.
    {kAmber, kRust, kBlack, kAmber, kBlack, {kWhite, kYellow, kYellow, kAmber, kOlive}, kRust, kYellow, kBlack,
     kMaroon, kAmber, kBlack, kOlive, 8},
    // Pale jade on green marble.
    {kMint, kForest, kBlack, kMint, kBlack, {kWhite, kMint, kLime, kGreen, kForest}, kBlack, kWhite, kBlack,
     kForest, kGreen, kBlack, kMoss, 10},
    // Slate under a night sky.
    {kLavender, kAbyss, kBlack, kLavender, kPurple, {kWhite, kPink, kPink, kLavender, kDusk}, kBlack, kWhite, kBlack,
     kDusk, kLavender, kBlack, kDusk, 10},
};
// clang-format on

// The screen's background: the strips round the panel and the tray, four rows deep above and
// below the tray, a column at x 105 and two at the right edge. Too thin for a texture or a grain
// to show as more than stray stubs and dashes, so they are flat in the level's darkest colour.
int groundColour(int level) {
    switch (level) {
    case 0: return kAbyss;
    case 1: return kMaroon;
    case 2: return kForest;
    default: return kBlack;
    }
}

// The control panel's surface.
int panelColour(int level, int x, int y) {
    switch (level) {
    case 0: {
        const double streak = smoothNoise(x, y * 16.0, 40, 2, 13);
        return streak > 0.7 ? kSky : streak < 0.25 ? kSteelDark : kSteel;
    }
    case 1: {
        // Olive wood; the grain runs the whole width in unbroken, gently bent lines.
        const int bent = y + static_cast<int>(std::floor(smoothNoise(x, y / 9, 80, 2, 24) * 6.0));
        return bent % 9 == 0 ? kRust : kOlive;
    }
    case 2: {
        // Jade with long veins of deeper green that wander up and down: the corridors between
        // the buttons are a few rows high, and only a vein that runs mostly along them still
        // shows there once it keeps off the buttons.
        const int bent = y + static_cast<int>(std::floor(smoothNoise(x, y / 7, 45, 3, 33) * 9.0));
        return bent % 7 == 0 ? kForest : kMoss;
    }
    default: {
        // Slate in close, gently bent strata of a bluer grey: darker lines would read as the
        // buttons' shadows.
        const int bent =
            y + static_cast<int>(std::floor(smoothNoise(x, y / 6, 60, 2, 43) * 4.0 + x * 0.06));
        return bent % 6 == 0 ? kSlate : kDusk;
    }
    }
}

void drawGround(Canvas& c, int level) { c.fill(0, 0, kWidth, kHeight, groundColour(level)); }

struct Box {
    int x, y, w, h;
};

// What stands on the control panel, each with its bevel or shadow: the windows, the lamps, the
// MOVES label and the buttons.
std::vector<Box> panelFixtures() {
    std::vector<Box> f = {{3, 3, 100, 18}, {29, 49, 70, 18}, {3, 140, 57, 57}, {63, 158, 38, 18},
                          {61, 151, 22, 6}};
    for (int k = 0; k < 14; ++k) {
        const auto& b = data::buttonTable[std::size_t(k)];
        const int x = b.screen % kWidth, y = b.screen / kWidth;
        f.push_back({x, y, b.width + 1, b.height + 1});
        if (k < 4) f.push_back({x + b.width / 2 - 3, y - 6, 6, 5});
    }
    return f;
}

// Whether (x, y) is within two pixels of a fixture: a grain line or a vein that ran into a
// label, a bevel or a shadow would read as a crack in it.
bool nearFixture(const std::vector<Box>& fixtures, int x, int y) {
    constexpr int kClear = 2;
    for (const Box& b : fixtures)
        if (x >= b.x - kClear && x < b.x + b.w + kClear && y >= b.y - kClear &&
            y < b.y + b.h + kClear)
            return true;
    return false;
}

// Paints over with `plain` every 8-connected piece of other colours in the rectangle that has
// fewer than `fewest` pixels.
void dropSmallPieces(Canvas& c, int x, int y, int w, int h, int plain, int fewest) {
    std::vector<bool> seen(std::size_t(w * h), false);
    std::vector<std::pair<int, int>> piece, stack;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            if (seen[std::size_t((j - y) * w + i - x)] || c.at(i, j) == plain) continue;
            piece.clear();
            stack = {{i, j}};
            seen[std::size_t((j - y) * w + i - x)] = true;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                piece.push_back({px, py});
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < x || ny < y || nx >= x + w || ny >= y + h) continue;
                        const std::size_t k = std::size_t((ny - y) * w + nx - x);
                        if (seen[k] || c.at(nx, ny) == plain) continue;
                        seen[k] = true;
                        stack.push_back({nx, ny});
                    }
            }
            if (int(piece.size()) < fewest)
                for (const auto& [px, py] : piece) c.set(px, py, plain);
        }
}

// A raised plate: an edge line, a bevel, and the panel surface inside.
void raisedPlate(Canvas& c, const Theme& t, int level, int x, int y, int w, int h) {
    const std::vector<Box> fixtures = panelFixtures();
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            c.set(i, j, nearFixture(fixtures, i, j) ? t.panelPlain : panelColour(level, i, j));
    dropSmallPieces(c, x, y, w, h, t.panelPlain, t.grainMinPixels);
    c.frame(x, y, w, h, t.panelEdge);
    c.bevel(x + 1, y + 1, w - 2, h - 2, t.panelLight, t.panelDark);
}

// A black window sunk into the panel, with the bevel outside the given rectangle.
void sunkenWell(Canvas& c, const Theme& t, int x, int y, int w, int h) {
    c.bevel(x - 1, y - 1, w + 2, h + 2, t.wellDark, t.wellLight);
    c.fill(x, y, w, h, kBlack);
}

void drawTitle(Canvas& c, const Theme& t) {
    sunkenWell(c, t, 4, 4, 98, 16);
    const Sprite word = outlined(shadeRows(fontLettering("blockshift", 1), t.titleRamp), t.titleOutline);
    c.draw(word, 4 + (98 - word.width) / 2, 4 + (16 - word.height) / 2);
}

// Four lamps above the level buttons; the one of this level is lit.
void drawLevelLamps(Canvas& c, const Theme& t, int level) {
    for (int k = 0; k < 4; ++k) {
        const auto& b = data::buttonTable[std::size_t(k)];
        const int x = b.screen % kWidth + b.width / 2 - 2, y = b.screen / kWidth - 5;
        const bool lit = k == level;
        c.fill(x, y, 4, 3, lit ? kLime : kForest);
        c.frame(x - 1, y - 1, 6, 5, t.panelEdge);
        if (lit) c.set(x, y, kWhite);
    }
}

void drawCaption(Canvas& c, const Theme& t, const std::string& text, int x, int y) {
    drawWithShadow(c, lettering(Face::Caption, text, t.caption), x, y, t.captionShadow);
}

// The clock reads 00:00:00 until the first game draws it.
void drawZeros(Canvas& c, int x, int y, int count) {
    for (int i = 0; i < count; ++i) c.draw(digitLook(0), x + 8 * i, y);
}

void drawClockWindow(Canvas& c, const Theme& t) {
    sunkenWell(c, t, 30, 50, 68, 16);
    for (const int x : {32, 56, 80}) drawZeros(c, x, 52, 2);
    for (const int x : {51, 75})
        for (const int y : {55, 60}) c.fill(x, y, 2, 2, kRed);
}

void drawBoardWell(Canvas& c, const Theme& t, int level) {
    const data::MarkerLayout& m = data::markerLayouts[std::size_t(level)];
    const auto& strips = data::slideStrips[std::size_t(level)];
    // The last line's strip can reach past the row strip's width (level 4: its column strip is
    // 7 wide from x 288, so x 294 is carried along too).
    const int last = (m.boardSize - 1) * m.cellPitch + m.blockGap * ((m.boardSize - 1) / 4);
    const int w = std::max<int>(strips.row.width, last + strips.column.width);
    // The slide carries the board's gaps around, and in level 3 the row above the board too:
    // all of it has to be the colour the slide brings in.
    sunkenWell(c, t, m.x0, m.y0 - 1, w, w + 1);
}

// The tray: from beside the panel to the right edge, top to bottom, round the hourglass and the
// markers with a few pixels to spare.
void drawTray(Canvas& c, const Theme& t) {
    c.fill(107, 5, 210, 190, t.trayFace);
    c.frame(106, 4, 212, 192, kBlack);
    c.bevel(107, 5, 210, 190, t.trayLight, t.trayDark);
}

void drawMarkers(Canvas& c, int level) {
    const auto zones = data::lineZonesOf(std::uint16_t(level));
    const std::size_t n = zones.size() / 4;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const Sprite plate = markerLook(level, int(i / n) + 1, false);
        const int x = zones[i].x1, y = zones[i].y1;
        // The shadow lies in the gap the game never draws into, so a lit plate keeps it too.
        // Under the top row of plates it falls on the well's bevel; there it runs unbroken from
        // the first plate to the last, so that the bevel does not show through as a dot under
        // every plate and every gap between blocks.
        if (markerCastsShadow(level)) {
            if (i < n) {
                const int first = std::min(zones[0].x1, zones[n - 1].x1);
                const int last = std::max(zones[0].x1, zones[n - 1].x1) + plate.width;
                c.fill(first, y + plate.height, last + 1 - first, 1, kAbyss);
            } else {
                c.fill(x + 1, y + plate.height, plate.width, 1, kAbyss);
            }
            c.fill(x + plate.width, y + 1, 1, plate.height, kAbyss);
        }
        c.draw(plate, x, y);
    }
}

// The buttons, each casting a one-pixel shadow to the lower right onto the panel.
void drawButtons(Canvas& c, const Theme& t) {
    for (int k = 1; k <= 14; ++k) {
        const auto& b = data::buttonTable[std::size_t(k - 1)];
        const int x = b.screen % kWidth, y = b.screen / kWidth;
        c.fill(x + 1, y + b.height, b.width, 1, t.panelDark);
        c.fill(x + b.width, y + 1, 1, b.height, t.panelDark);
        c.draw(buttonLook(k, false), x, y);
    }
}

} // namespace

void drawLevelPicture(Canvas& c, int level) {
    const Theme& t = kThemes[level];
    drawGround(c, level);
    raisedPlate(c, t, level, 1, 1, 104, 198);
    drawTitle(c, t);
    drawLevelLamps(c, t, level);
    drawClockWindow(c, t);
    sunkenWell(c, t, 4, 141, 55, 55); // the small board view
    sunkenWell(c, t, 64, 159, 36, 16); // the counter
    drawZeros(c, 66, 161, 4);
    drawCaption(c, t, "MOVES", 61, 151);
    drawButtons(c, t);
    drawTray(c, t);
    drawHourglass(c);
    drawBoardWell(c, t, level);
    drawMarkers(c, level);
}

} // namespace blockshift::art

// The four level backgrounds: the control panel with its buttons, windows and the small board's
// well on the left, the hourglass, and the big board's well ringed by its line markers. The
// layout is the same on every level; the surfaces and colours are each level's own.
#include <algorithm>
#include <cmath>
#include <string>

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
    // background runs into a marker; none on level 1, whose markers sit on the brushed steel.
    bool tray;
    int trayFace, trayLight, trayDark;
};

// clang-format off
const Theme kThemes[kLevels] = {
    // Brushed steel on blue steel.
    {kIce, kDeep, kAbyss, kIce, kAbyss, {kWhite, kIce, kSky, kSteel, kSteelDark}, kAbyss, kAbyss, kSky,
     false, 0, 0, 0},
    // Bronze and olive wood on mahogany.
    {kAmber, kRust, kBlack, kAmber, kBlack, {kWhite, kYellow, kYellow, kAmber, kOlive}, kRust, kBlack, kAmber,
     true, kMaroon, kAmber, kBlack},
    // Pale jade on green marble.
    {kMint, kForest, kBlack, kMint, kBlack, {kWhite, kMint, kLime, kGreen, kForest}, kBlack, kBlack, kMint,
     true, kForest, kGreen, kBlack},
    // Slate under a night sky.
    {kLavender, kAbyss, kBlack, kLavender, kPurple, {kWhite, kPink, kPink, kLavender, kDusk}, kBlack, kBlack, kLavender,
     true, kDusk, kLavender, kBlack},
};
// clang-format on

// The screen's background, around the panel and the tray.
int groundColour(int level, int x, int y) {
    switch (level) {
    case 0: {
        // Blued steel, brushed along the rows.
        const double row = smoothNoise(0, y, 3, 2, 11);
        const double streak = smoothNoise(x, y * 12.0, 50, 3, 12);
        return rampColour({kAbyss, kNight, kDeep, kSlate}, 0.1 + 0.35 * row + 0.5 * streak, x, y);
    }
    case 1: {
        // Mahogany planks, 20 rows each, with long dark grain lines.
        const int plank = y / 20;
        if (y % 20 == 0) return kBlack;
        const double grain =
            std::sin(y * 1.9 + plank * 2.0 + smoothNoise(x, plank * 40.0, 70, 2, 22) * 6.0);
        return grain > 0.93 ? kRust : kMaroon;
    }
    case 2: {
        // Green marble: soft bands bent by turbulence, without a dither.
        const double t = smoothNoise(x, y, 60, 3, 31);
        const double band = 0.5 + 0.5 * std::sin(x * 0.025 + y * 0.045 + t * 9.0);
        return band > 0.8 ? kGreen : band > 0.25 ? kForest : kMoss;
    }
    default: {
        // Night: a faint nebula over black, and a few stars.
        const double cloud = smoothNoise(x, y, 45, 3, 41);
        const std::uint32_t star = noise(x, y, 42) % 1000;
        if (star < 3) return star < 1 ? kWhite : kLavender;
        return cloud > 0.62 ? kPurple : cloud > 0.5 ? kDusk : kBlack;
    }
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
        // Jade with a few soft veins.
        const double t = smoothNoise(x, y, 50, 3, 33);
        const double vein = std::abs(std::sin(x * 0.05 - y * 0.04 + t * 6.0));
        return vein < 0.04 ? kForest : kMoss;
    }
    default: {
        // Slate in faint strata.
        const int bent =
            y + static_cast<int>(std::floor(smoothNoise(x, y / 16, 60, 2, 43) * 5.0 + x * 0.08));
        return bent % 16 == 0 ? kPurple : kDusk;
    }
    }
}

void drawGround(Canvas& c, int level) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) c.set(x, y, groundColour(level, x, y));
}

// A raised plate: an edge line, a bevel, and the panel surface inside.
void raisedPlate(Canvas& c, const Theme& t, int level, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.set(i, j, panelColour(level, i, j));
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
    if (!t.tray) return;
    c.fill(107, 5, 210, 190, t.trayFace);
    c.frame(106, 4, 212, 192, kBlack);
    c.bevel(107, 5, 210, 190, t.trayLight, t.trayDark);
}

void drawMarkers(Canvas& c, int level) {
    const auto zones = data::lineZonesOf(std::uint16_t(level));
    const std::size_t n = zones.size() / 4;
    for (std::size_t i = 0; i < zones.size(); ++i)
        c.draw(markerLook(level, int(i / n) + 1, false), zones[i].x1, zones[i].y1);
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

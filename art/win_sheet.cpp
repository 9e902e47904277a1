// The end-picture sheet: the picture of a solved game, the picture of a lost countdown, and the
// two dialog panels. The game draws its texts opaque, each glyph in a black box, so wherever a
// text can stand the panels are black.
#include <cmath>
#include <string>

#include "art.hpp"
#include "letters.hpp"
#include "look.hpp"
#include "texture.hpp"

namespace blockshift::art {

namespace {

using namespace colour;

constexpr int kEndWidth = 160, kEndRows = 97;
constexpr int kPanelX = 160, kBestRows = 130, kFileY = 131, kFileRows = 43, kPanelWidth = 159;

// A plate of brushed metal with a black edge and a bevel `depth` pixels deep.
void metalPlate(Canvas& c, int x, int y, int w, int h, int depth) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const double streak = smoothNoise(i, j * 14.0, 40, 2, 51);
            c.set(i, j, streak > 0.72 ? kSteel : streak < 0.25 ? kDeep : kSlate);
        }
    c.frame(x, y, w, h, kBlack);
    c.bevel(x + 1, y + 1, w - 2, h - 2, kSky, kNight, depth);
}

void rivet(Canvas& c, int x, int y) {
    c.set(x, y, kIce);
    c.set(x + 1, y, kSky);
    c.set(x, y + 1, kSky);
    c.set(x + 1, y + 1, kAbyss);
}

// Black where the game writes, with the bevel of a window sunk into the plate around it.
void textWell(Canvas& c, int x, int y, int w, int h) {
    c.bevel(x - 1, y - 1, w + 2, h + 2, kNight, kSky);
    c.fill(x, y, w, h, kBlack);
}

// A small bevelled block in a cell colour, for the pictures' borders.
void block(Canvas& c, int x, int y, int size, int face, int light, int dark) {
    c.fill(x, y, size, size, face);
    c.bevel(x, y, size, size, light, dark);
}

Sprite bigWord(const std::string& text, const std::vector<int>& ramp) {
    return outlined(shadeRows(fontLettering(text, 1, 2), ramp), kBlack);
}

void centred(Canvas& c, const Sprite& s, int left, int width, int y, int shadow) {
    drawWithShadow(c, s, left + (width - s.width) / 2, y, shadow);
}

void drawSolved(Canvas& c) {
    const int x0 = 0, y0 = 0;
    const double cx = x0 + kEndWidth / 2.0, cy = y0 + 40.0;
    // A sunburst: rays turning about the lettering, deep blue fading into the night.
    for (int y = y0; y < y0 + kEndRows; ++y)
        for (int x = x0; x < x0 + kEndWidth; ++x) {
            const double dx = x - cx, dy = (y - cy) * 1.6;
            const double angle = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
            const bool ray = std::fmod(angle + 7 * 3.14159265, 3.14159265 / 8) < 3.14159265 / 16;
            const double v = 1.0 - std::min(1.0, r / 110.0);
            c.set(x, y, rampColour(ray ? std::vector<int>{kAbyss, kNight, kDeep, kSlate, kSteel}
                                       : std::vector<int>{kBlack, kAbyss, kNight, kDeep, kSlate},
                                   v, x, y));
        }
    c.frame(x0, y0, kEndWidth, kEndRows, kBlack);
    c.bevel(x0 + 1, y0 + 1, kEndWidth - 2, kEndRows - 2, kYellow, kOlive, 2);
    c.frame(x0 + 3, y0 + 3, kEndWidth - 6, kEndRows - 6, kAmber);

    centred(c, bigWord("solved", {kWhite, kYellow, kYellow, kAmber, kAmber, kOlive}), x0,
            kEndWidth, y0 + 13, kRust);
    centred(c, shadeRows(fontLettering("well done", 1), {kWhite, kIce, kSky}), x0, kEndWidth,
            y0 + 41, kAbyss);
    // The pattern restored: a row of blocks in order, each in its colour.
    constexpr int kColours[] = {kMaroon, kRed, kAmber, kYellow, kLime, kGreen, kCyan, kAzure, kBlue, kPurple};
    constexpr int kLight[] = {kRed, kAmber, kYellow, kWhite, kMint, kLime, kWhite, kCyan, kLavender, kPink};
    constexpr int kDark[] = {kRust, kMaroon, kOlive, kAmber, kGreen, kForest, kAzure, kNight, kAbyss, kDusk};
    for (int i = 0; i < 10; ++i) block(c, x0 + 16 + i * 13, y0 + 62, 12, kColours[i], kLight[i], kDark[i]);
    for (int i = 0; i < 10; ++i)
        block(c, x0 + 16 + i * 13, y0 + 75, 12, kColours[9 - i], kLight[9 - i], kDark[9 - i]);
}

// An hourglass run out, 9 x 17.
constexpr const char* kEmptyGlass = R"(
ooooooooo
.o#####o.
.#.....#.
.#.....#.
..#...#..
...#.#...
....#....
....#....
...#r#...
..#rrr#..
.#rrrrr#.
.#rrrrr#.
.#rrrrr#.
.o#####o.
ooooooooo
)";

void drawLost(Canvas& c) {
    const int x0 = 0, y0 = kEndRows;
    for (int y = y0; y < y0 + kEndRows; ++y)
        for (int x = 0; x < kEndWidth; ++x) {
            const double v = 0.85 - 0.75 * (y - y0) / double(kEndRows) +
                             0.15 * (smoothNoise(x, y, 12, 2, 61) - 0.5);
            c.set(x, y, rampColour({kBlack, kRust, kMaroon}, v, x, y));
        }
    c.frame(x0, y0, kEndWidth, kEndRows, kBlack);
    c.bevel(x0 + 1, y0 + 1, kEndWidth - 2, kEndRows - 2, kRed, kRust, 2);
    c.frame(x0 + 3, y0 + 3, kEndWidth - 6, kEndRows - 6, kMaroon);

    centred(c, bigWord("time up", {kWhite, kYellow, kAmber, kRed, kRed, kMaroon}), x0, kEndWidth,
            y0 + 13, kBlack);
    centred(c, shadeRows(fontLettering("player 1 wins", 1), {kWhite, kGrey, kGrey}), x0, kEndWidth,
            y0 + 41, kBlack);
    const Sprite glass = parseArt(kEmptyGlass, "o=27 #=8 r=25");
    for (const int gx : {10, kEndWidth - 10 - glass.width}) c.draw(glass, x0 + gx, y0 + 35);
    // The pattern left unsolved: the same blocks, dull and out of order.
    constexpr int kOrder[] = {3, 7, 0, 9, 5, 1, 8, 4, 6, 2};
    for (int i = 0; i < 10; ++i) {
        const int shade = kOrder[i] % 3;
        const int face = shade == 0 ? kDarkGrey : shade == 1 ? kGrey : kMoss;
        block(c, x0 + 16 + i * 13, y0 + 62, 12, face, kGrey, kBlack);
        block(c, x0 + 16 + i * 13, y0 + 75, 12, kOrder[9 - i] % 2 ? kDarkGrey : kRust, kGrey, kBlack);
    }
}

void drawBestTimesPanel(Canvas& c) {
    const int x0 = kPanelX, y0 = 0;
    metalPlate(c, x0, y0, kPanelWidth, kBestRows, 2);
    // Names from x 23 of the panel, times from x 98, ten rows of 9 from y 6, 12 apart; a time
    // reaches at most x 157.
    textWell(c, x0 + 21, y0 + 4, 137, 122);
    for (int i = 1; i < 10; ++i)
        for (int x = x0 + 23; x < x0 + 156; x += 2) c.set(x, y0 + 4 + 12 * i, kAbyss);
    for (int i = 0; i < 10; ++i) {
        const Sprite rank = lettering(Face::Caption, std::to_string(i + 1), kYellow);
        drawWithShadow(c, rank, x0 + 17 - rank.width, y0 + 8 + 12 * i, kBlack);
    }
}

void drawFilePanel(Canvas& c) {
    const int x0 = kPanelX, y0 = kFileY;
    metalPlate(c, x0, y0, kPanelWidth, kFileRows, 2);
    // Titles and messages at panel (38, 9) and (38, 17), "filename:" at (10, 25), the typed
    // name from (80, 25), the second get-ready line at (46, 25): all inside this window.
    textWell(c, x0 + 6, y0 + 5, kPanelWidth - 12, kFileRows - 10);
    for (const int x : {x0 + 2, x0 + kPanelWidth - 4})
        for (const int y : {y0 + 2, y0 + kFileRows - 4}) rivet(c, x, y);
}

} // namespace

void drawWinSheet(Canvas& c) {
    c.fill(0, 0, kWidth, kHeight, kBlack);
    drawSolved(c);
    drawLost(c);
    drawBestTimesPanel(c);
    drawFilePanel(c);
}

} // namespace blockshift::art

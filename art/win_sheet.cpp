// The end-picture sheet: the picture of a solved game, the picture of a lost countdown, and the
// two dialog panels. The game draws its texts opaque, each glyph in a black box, so wherever a
// text can stand the panels are black.
#include <cmath>
#include <string>
#include <tuple>

#include "art.hpp"
#include "data/targets.hpp"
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

struct BlockColours {
    int face, light, dark;
};

BlockColours tileColours(int face) {
    const Shades shades = shadesOf(face);
    return {face, shades.light, shades.dark};
}

// Four blocks of 2 x 2 bevelled tiles in a black window, centred on x; tile t of block b
// (left to right, top to bottom) in tiles[b][t].
void blockRow(Canvas& c, int centre, int y, const BlockColours (&tiles)[4][4]) {
    constexpr int kTile = 7, kBlock = 2 * kTile + 1, kGap = 3;
    const int w = 4 * kBlock + 3 * kGap;
    const int x0 = centre - w / 2;
    textWell(c, x0 - 2, y - 2, w + 4, kBlock + 4);
    for (int b = 0; b < 4; ++b)
        for (int t = 0; t < 4; ++t)
            block(c, x0 + b * (kBlock + kGap) + (t % 2) * (kTile + 1), y + (t / 2) * (kTile + 1),
                  kTile, tiles[b][t].face, tiles[b][t].light, tiles[b][t].dark);
}

// A four-pointed sparkle.
void sparkle(Canvas& c, int x, int y, int colour, bool big) {
    c.set(x, y, kWhite);
    for (const int d : {1, 2}) {
        if (d == 2 && !big) break;
        c.set(x - d, y, colour);
        c.set(x + d, y, colour);
        c.set(x, y - d, colour);
        c.set(x, y + d, colour);
    }
}

void drawSolved(Canvas& c) {
    const int x0 = 0, y0 = 0;
    // The rays' centre is behind the middle of the title, and within kHub of it they give way to
    // plain blue: thinned to single pixels where they meet, they would knot between the words.
    const double cx = x0 + kEndWidth / 2.0, cy = y0 + 20.0;
    constexpr double kHub = 16;
    // Broad rays in two dark blues turning about the title; no dither, so the lettering stands
    // on a quiet ground.
    for (int y = y0; y < y0 + kEndRows; ++y)
        for (int x = x0; x < x0 + kEndWidth; ++x) {
            const double dx = x - cx, dy = (y - cy) * 1.6;
            const double angle = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
            const bool ray = r >= kHub &&
                             std::fmod(angle + 7 * 3.14159265, 3.14159265 / 6) < 3.14159265 / 12;
            c.set(x, y, r < 60 ? (ray ? kDeep : kNight) : (ray ? kNight : kAbyss));
        }
    c.frame(x0, y0, kEndWidth, kEndRows, kBlack);
    c.bevel(x0 + 1, y0 + 1, kEndWidth - 2, kEndRows - 2, kYellow, kOlive, 2);
    c.frame(x0 + 3, y0 + 3, kEndWidth - 6, kEndRows - 6, kAmber);

    centred(c, bigWord("solved", {kWhite, kYellow, kYellow, kAmber, kAmber, kOlive}), x0, kEndWidth,
            y0 + 11, kBlack);
    centred(c, outlined(fontLettering("well done", kWhite), kBlack), x0, kEndWidth, y0 + 40,
            kBlack);
    for (const auto& [x, y, big] : {std::tuple{14, 14, true},
                                    {146, 20, true},
                                    {24, 44, false},
                                    {136, 46, false},
                                    {10, 30, false},
                                    {150, 36, false}})
        sparkle(c, x0 + x, y0 + y, kYellow, big);
    // The pattern restored: the first level's four blocks, shaded as their tiles are.
    BlockColours restored[4][4];
    for (int b = 0; b < 4; ++b)
        for (auto& tile : restored[b]) tile = tileColours(data::level1Blocks[std::size_t(b)]);
    blockRow(c, x0 + kEndWidth / 2, y0 + 62, restored);
}

// An hourglass run out, 9 x 15.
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

struct Area {
    int x, y, w, h;
    bool near(int px, int py, int margin) const {
        return px >= x - margin && px < x + w + margin && py >= y - margin && py < y + h + margin;
    }
};

// The sand run out of the glass, heaped in ochre dunes across the foot of the picture, with a
// few grains still falling onto them, none within three pixels of `keepOff`. Sand of the same
// red as the sky above it glows like lava.
void drawSpilledSand(Canvas& c, int x0, int top, int bottom, const Area& keepOff) {
    for (int x = x0 + 4; x < x0 + kEndWidth - 4; ++x) {
        const double h = 13 + 4 * std::sin(x * 0.045 + 0.4) + 2 * std::sin(x * 0.16 + 1.3);
        const int crest = bottom - static_cast<int>(h);
        for (int y = crest; y < bottom; ++y) c.set(x, y, y == crest ? kYellow : kAmber);
        // Ripples: a darker line along the dune's face every few rows.
        for (int y = crest + 3; y < bottom; y += 3)
            if ((x + y) % 7 < 3) c.set(x, y, kOlive);
        if (noise(x, 0, 61) % 9 == 0) {
            const int grain = top + static_cast<int>(noise(x, 1, 62) % std::uint32_t(crest - top - 2));
            if (keepOff.near(x, grain, 3) || keepOff.near(x, grain + 2, 3)) continue;
            c.set(x, grain, kYellow);
            c.set(x, grain + 2, kAmber);
        }
    }
}

// The window of blockRow's four blocks centred on x, with its bevel.
Area blockRowArea(int centre, int y) {
    constexpr int kTile = 7, kBlock = 2 * kTile + 1, kGap = 3;
    const int w = 4 * kBlock + 3 * kGap;
    return {centre - w / 2 - 3, y - 3, w + 6, kBlock + 6};
}

void drawLost(Canvas& c) {
    const int x0 = 0, y0 = kEndRows;
    // Deep red above, darker below, in even bands; no dither.
    for (int y = y0; y < y0 + kEndRows; ++y)
        for (int x = 0; x < kEndWidth; ++x)
            c.set(x, y, y - y0 < 57 ? kMaroon : y - y0 == 57 ? kBlack : kRust);
    drawSpilledSand(c, x0, y0 + 58, y0 + kEndRows - 3, blockRowArea(x0 + kEndWidth / 2, y0 + 62));
    c.frame(x0, y0, kEndWidth, kEndRows, kBlack);
    c.bevel(x0 + 1, y0 + 1, kEndWidth - 2, kEndRows - 2, kRed, kRust, 2);
    c.frame(x0 + 3, y0 + 3, kEndWidth - 6, kEndRows - 6, kBlack);

    centred(c, bigWord("time up", {kWhite, kYellow, kAmber, kRed, kRed, kMaroon}), x0, kEndWidth,
            y0 + 11, kBlack);
    centred(c, outlined(fontLettering("player 1 wins", kWhite), kBlack), x0, kEndWidth, y0 + 40,
            kBlack);
    const Sprite glass = parseArt(kEmptyGlass, "o=27 #=8 r=27");
    for (const int gx : {9, kEndWidth - 9 - glass.width}) c.draw(glass, x0 + gx, y0 + 36);
    // The pattern left undone: the same four blocks with their top row of tiles moved one block
    // along, as a row of the board is moved, and the last block's tiles turned about.
    BlockColours undone[4][4];
    for (int b = 0; b < 4; ++b)
        for (int t = 0; t < 4; ++t) {
            const int from = t < 2 ? (b + 1) % 4 : b == 3 ? (b + t) % 4 : b;
            undone[b][t] = tileColours(data::level1Blocks[std::size_t(from)]);
        }
    blockRow(c, x0 + kEndWidth / 2, y0 + 62, undone);
}

// The best-times title runs down a brass strip in the frame's wide left-hand side, in the
// buttons' 5 x 7 capitals: across the top there are only the five rows above the list, too few
// for a B that does not read as a D.
Sprite bestTimesTitle() {
    const std::string text = "BEST TIMES";
    constexpr int kLetterGap = 2, kWordGap = 6;
    int height = 0;
    for (const char ch : text) height += ch == ' ' ? kWordGap - kLetterGap : 7 + kLetterGap;
    Sprite s(5, height - kLetterGap);
    int y = 0;
    for (const char ch : text) {
        if (ch == ' ') {
            y += kWordGap - kLetterGap;
            continue;
        }
        const Sprite letter = lettering(Face::Label, std::string(1, ch), kBlack);
        s.draw(letter, (5 - letter.width) / 2, y);
        y += 7 + kLetterGap;
    }
    return s;
}

void drawBestTimesPanel(Canvas& c) {
    const int x0 = kPanelX, y0 = 0;
    metalPlate(c, x0, y0, kPanelWidth, kBestRows, 2);
    // Names from x 23 of the panel, times from x 98, ten rows of 9 from y 6, 12 apart. A time
    // reaches at most x 157, so the list's window runs to there and the last column closes the
    // frame on the right: the window's light bevel, the plate's dark edge at the corners.
    textWell(c, x0 + 21, y0 + 6, kPanelWidth - 22, 121);
    c.fill(x0 + kPanelWidth - 1, y0, 1, kBestRows, kNight);
    c.fill(x0 + kPanelWidth - 1, y0 + 6, 1, 122, kSky);
    c.set(x0 + kPanelWidth - 1, y0, kBlack);
    c.set(x0 + kPanelWidth - 1, y0 + kBestRows - 1, kBlack);
    // The strip: x 3 to 9, inside the plate's bevel and four pixels clear of the ranks 1 to 9;
    // it ends above the row of 10, the one rank wide enough to reach it.
    const Sprite title = bestTimesTitle();
    const int sx = x0 + 3, sy = y0 + 6, sw = 7, sh = title.height + 4;
    c.fill(sx, sy, sw, sh, kAmber);
    c.fill(sx, sy, sw, 1, kYellow);
    c.fill(sx, sy, 1, sh, kYellow);
    c.fill(sx + 1, sy + sh - 1, sw - 1, 1, kOlive);
    c.fill(sx + sw - 1, sy + 1, 1, sh - 1, kOlive);
    c.draw(title, sx + 1, sy + 2);
    for (int i = 1; i < 10; ++i)
        for (int x = x0 + 23; x < x0 + 156; x += 2) c.set(x, y0 + 4 + 12 * i, kAbyss);
    // The ranks end three pixels short of the list's window, their shadow two.
    for (int i = 0; i < 10; ++i) {
        const Sprite rank = lettering(Face::Caption, std::to_string(i + 1), kYellow);
        drawWithShadow(c, rank, x0 + 16 - rank.width, y0 + 8 + 12 * i, kBlack);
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

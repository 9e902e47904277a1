// The layout rules the game relies on, checked on the pictures the build draws. A broken rule
// shows on the screen as a mark left behind: a tile or marker cut short or spilling over, a
// button that changes when redrawn, a slide that drags a stripe of background along.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/board_views.hpp"
#include "data/buttons.hpp"
#include "data/font.hpp"
#include "data/levels.hpp"
#include "data/slide.hpp"
#include "data/targets.hpp"
#include "data/tiles.hpp"
#include "pictures.hpp"

namespace blockshift {
namespace {

using testing::builtPictures;
using testing::Picture;
using testing::pixel;

// One rectangle of the tile sheet, with its top left corner at (x, y). The name in `what` appears
// in failure messages.
struct Region {
    std::string what;
    unsigned x, y, w, h;
    bool sprite; // drawn by the run rule: needs a 0 column to its right and a 0 row below
};

// Offsets count pixels row by row on a picture 320 wide: offset 650 is x 10, y 2.
unsigned xOf(std::uint16_t offset) { return offset % 320u; }
unsigned yOf(std::uint16_t offset) { return offset / 320u; }

// Everything the game copies out of the tile sheet.
std::vector<Region> tileSheetRegions() {
    std::vector<Region> r;
    for (std::uint16_t level = 0; level < 4; ++level) {
        const unsigned size = data::bigViewLayouts[level].cellSize;
        const bool sprite = data::bigViewSpriteTiles[level];
        for (unsigned colour = 0; colour < 32; ++colour) {
            const std::uint16_t at = data::tileTables[level][colour];
            // Offset 0 stands for "no tile" but is also the sheet's real top left corner. The
            // colour of the target's first cell is therefore kept even at offset 0, while any
            // other colour at 0 is skipped.
            if (data::levelTargets[level][0] != colour && at == 0) continue;
            r.push_back({"level " + std::to_string(level + 1) + " tile " + std::to_string(colour),
                         xOf(at), yOf(at), size, size, sprite});
        }
        const data::MarkerLayout& m = data::markerLayouts[level];
        for (unsigned d = 1; d <= 4; ++d) {
            // Markers 1 and 3 belong to columns, 2 and 4 to rows; the two kinds have their own
            // width and height.
            const bool column = d % 2 == 1;
            const unsigned w = column ? m.columnMarkerWidth : m.rowMarkerWidth;
            const unsigned h = column ? m.columnMarkerHeight : m.rowMarkerHeight;
            const MarkerSprites& s = data::arrowSprites[level][d - 1];
            const std::string name = "level " + std::to_string(level + 1) + " marker " + std::to_string(d);
            r.push_back({name + " normal", xOf(s.normal), yOf(s.normal), w, h, true});
            r.push_back({name + " highlighted", xOf(s.highlighted), yOf(s.highlighted), w, h, true});
        }
    }
    // Buttons, neck images and digits are listed as plain rectangles: they need no ending column
    // or row of 0, so they may contain colour 0 and stand directly beside each other.
    for (unsigned k = 1; k <= 14; ++k) {
        const data::ButtonRecord& b = data::buttonTable[k - 1];
        r.push_back({"button " + std::to_string(k) + " normal", xOf(b.normal), yOf(b.normal), b.width, b.height, false});
        r.push_back({"button " + std::to_string(k) + " pressed", xOf(b.pressed), yOf(b.pressed), b.width, b.height, false});
    }
    for (unsigned i = 0; i < 8; ++i)
        r.push_back({"neck " + std::to_string(i), xOf(data::neckImages[i]), yOf(data::neckImages[i]), 16, 15, false});
    for (unsigned d = 0; d < 10; ++d)
        r.push_back({"digit " + std::to_string(d), xOf(data::digitImages[d]), yOf(data::digitImages[d]), 8, 12, false});
    return r;
}

// Gives the tests short names for the loaded pictures. The references are bound when the fixture
// is built, before SetUp() runs, and the pictures are shared by the tests, which only read them.
class BuiltArt : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test compares pixels of
        // pictures that did not load.
        ASSERT_TRUE(builtPictures().loaded) << "the six pictures are not in BLOCKSHIFT_ART_DIR";
    }
    const Picture& tiles = builtPictures().tiles;
    const Picture& wins = builtPictures().wins;
    const std::array<Picture, 4>& levels = builtPictures().levels;
};

// What drawSprite copies from (x, y): the width of each row drawn, until the sprite ends.
std::vector<unsigned> runRuleRows(const Picture& sheet, unsigned x, unsigned y) {
    // Each row runs from x to the first pixel of colour 0, at most 20 pixels, and the sprite ends
    // at the first row that starts with 0, or after 100 rows. The checks against 320 and 200 keep
    // the reads inside the sheet.
    std::vector<unsigned> rows;
    for (unsigned row = 0; row < 100 && y + row < 200; ++row) {
        unsigned run = 0;
        while (run < 20 && x + run < 320 && pixel(sheet, x + run, y + row) != 0) ++run;
        if (run == 0) break;
        rows.push_back(run);
    }
    return rows;
}

TEST_F(BuiltArt, EverySpriteIsExactlyItsSizeUnderTheRunRule) {
    for (const Region& r : tileSheetRegions()) {
        if (!r.sprite) continue;
        SCOPED_TRACE(r.what);
        // The expected value is r.h entries that each equal r.w. A hole of colour 0 shortens one
        // row, a missing 0 column lengthens it, and a missing 0 row below adds an entry, so each
        // of these mistakes makes the vectors differ.
        EXPECT_EQ(runRuleRows(tiles, r.x, r.y), std::vector<unsigned>(r.h, r.w));
    }
}

TEST_F(BuiltArt, PiecesOfTheTileSheetNeitherOverlapNorTouchTheSpareRows) {
    const auto regions = tileSheetRegions();
    // One entry for each pixel of the sheet: the index of the region that claimed it, or -1 while
    // it is free. The index lets a failure name both regions.
    std::vector<int> owner(64000, -1);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const Region& r = regions[i];
        // A sprite's ending column and row belong to it: they must stay 0.
        const unsigned w = r.w + (r.sprite && r.w < 20 ? 1 : 0);
        // At the limits of 20 columns or 100 rows the run rule stops by itself, so no ending 0 is
        // needed there and none is claimed.
        const unsigned h = r.h + (r.sprite && r.h < 100 ? 1 : 0);
        // Both bounds are exclusive ends: the last row a piece may use is 153 and the last column
        // 319. They are checked before the loops so that the index into `owner` stays in range.
        ASSERT_LE(r.y + h, 154u) << r.what;
        ASSERT_LE(r.x + w, 320u) << r.what;
        for (unsigned y = r.y; y < r.y + h; ++y)
            for (unsigned x = r.x; x < r.x + w; ++x) {
                int& o = owner[y * 320 + x];
                ASSERT_EQ(o, -1) << r.what << " overlaps " << regions[std::size_t(o)].what << " at "
                                 << x << "," << y;
                o = static_cast<int>(i);
            }
    }
    // Rows 154 to 199 hold no piece and must be colour 0 throughout.
    for (std::size_t at = 154 * 320; at < 64000; ++at) ASSERT_EQ(tiles[at], 0) << "spare row " << at / 320;
}

// The colour that most pixels of a rectangle have.
std::uint8_t dominant(const Picture& p, unsigned x, unsigned y, unsigned w, unsigned h) {
    // The map is ordered by colour and max_element returns the first maximum, so when two colours
    // are equally common the lower one wins.
    std::map<std::uint8_t, int> count;
    for (unsigned j = 0; j < h; ++j)
        for (unsigned i = 0; i < w; ++i) ++count[pixel(p, x + i, y + j)];
    return std::max_element(count.begin(), count.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })->first;
}

TEST_F(BuiltArt, EachTileShowsItsCellColour) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        const unsigned size = data::bigViewLayouts[level].cellSize;
        const Board& target = data::levelTargets[level];
        const unsigned n = data::levelBoardSize(level);
        for (unsigned cell = 0; cell < n * n; ++cell) {
            // A board row takes 20 entries whatever the level's size n, so the cell number has to
            // be split first. With n = 5, cell 7 is row 1, column 2, which is entry 1 * 20 + 2 =
            // 22.
            const std::uint8_t colour = target[(cell / n) * 20 + cell % n];
            // Unlike the region list, this does not skip offset 0: every colour on the target
            // board must have a tile that shows it.
            const std::uint16_t at = data::tileTables[level][colour];
            EXPECT_EQ(dominant(tiles, xOf(at), yOf(at), size, size), colour)
                << "level " << level + 1 << " colour " << int(colour);
        }
    }
}

// A player who cannot tell two colours apart tells their tiles apart by the mark: the pixels
// that are not the cell's colour form a different shape on every tile of a level.
TEST_F(BuiltArt, EveryTileOfALevelHasAShapeOfItsOwn) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        const unsigned size = data::bigViewLayouts[level].cellSize;
        // Maps each tile's mask to the first colour that had it. A mask is true where the pixel
        // differs from the cell's colour, so two tiles with the same mark collide here even though
        // their colours differ.
        std::map<std::vector<bool>, unsigned> shapes;
        for (unsigned colour = 0; colour < 32; ++colour) {
            const std::uint16_t at = data::tileTables[level][colour];
            // Same rule as in tileSheetRegions(): offset 0 means no tile, except for the colour of
            // the target's first cell.
            if (at == 0 && data::levelTargets[level][0] != colour) continue;
            std::vector<bool> shape;
            for (unsigned y = 0; y < size; ++y)
                for (unsigned x = 0; x < size; ++x)
                    shape.push_back(pixel(tiles, xOf(at) + x, yOf(at) + y) != colour);
            // When the mask is already present, emplace leaves the old entry alone and returns it,
            // which is how the message can name the earlier colour.
            const auto [other, fresh] = shapes.emplace(shape, colour);
            EXPECT_TRUE(fresh) << "level " << level + 1 << ": colours " << other->second << " and "
                               << colour << " have tiles of one shape";
        }
    }
}

TEST_F(BuiltArt, ButtonLooksDifferAndEachLevelShowsTheNormalOnes) {
    for (unsigned k = 1; k <= 14; ++k) {
        SCOPED_TRACE("button " + std::to_string(k));
        const data::ButtonRecord& b = data::buttonTable[k - 1];
        unsigned differing = 0;
        for (unsigned y = 0; y < b.height; ++y)
            for (unsigned x = 0; x < b.width; ++x)
                differing += pixel(tiles, xOf(b.normal) + x, yOf(b.normal) + y) !=
                             pixel(tiles, xOf(b.pressed) + x, yOf(b.pressed) + y);
        // More than a quarter of the button's pixels must change, so that a press is plain to see.
        EXPECT_GT(differing, b.width * b.height / 4);
        // The level pictures already contain the unpressed buttons. If one differed from the sheet
        // by a pixel, drawing the normal look again after a press would visibly change it.
        for (unsigned level = 0; level < 4; ++level)
            for (unsigned y = 0; y < b.height; ++y)
                for (unsigned x = 0; x < b.width; ++x)
                    ASSERT_EQ(pixel(levels[level], xOf(b.screen) + x, yOf(b.screen) + y),
                              pixel(tiles, xOf(b.normal) + x, yOf(b.normal) + y))
                        << "level " << level + 1 << " at " << x << "," << y;
    }
}

TEST_F(BuiltArt, EachLevelShowsEveryMarkerInItsNormalLook) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        const auto zones = data::lineZonesOf(level);
        // The zones come in four equal groups, one for each marker direction, so i / n is the
        // index of the sprite. With 12 zones n is 3, and zones 3 to 5 use sprite 1.
        const std::size_t n = zones.size() / 4;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            const std::uint16_t sprite = (*data::levelSpecs[level].arrowSprites)[i / n].normal;
            // Only the pixels the run rule would draw are compared; what the level picture shows
            // around a marker does not matter here.
            const auto rows = runRuleRows(tiles, xOf(sprite), yOf(sprite));
            for (unsigned y = 0; y < rows.size(); ++y)
                for (unsigned x = 0; x < rows[y]; ++x)
                    ASSERT_EQ(pixel(levels[level], zones[i].x1 + x, zones[i].y1 + y),
                              pixel(tiles, xOf(sprite) + x, yOf(sprite) + y))
                        << "level " << level + 1 << " zone " << i << " at " << x << "," << y;
        }
    }
}

TEST_F(BuiltArt, TheBoardAndTheRowAboveItAreColourZero) {
    for (std::uint16_t level = 0; level < 4; ++level) {
        const data::MarkerLayout& m = data::markerLayouts[level];
        const unsigned side = data::slideStrips[level].row.width;
        // The range starts one row above the board's top edge y0 and ends with its last row, y0 +
        // side - 1. The width of the level's row strip serves as the side of the square board.
        for (unsigned y = m.y0 - 1u; y < m.y0 + side; ++y)
            for (unsigned x = m.x0; x < m.x0 + side; ++x)
                ASSERT_EQ(pixel(levels[level], x, y), 0) << "level " << level + 1 << " at " << x << "," << y;
    }
}

TEST_F(BuiltArt, TheHourglassStandsReadyInEveryLevel) {
    for (unsigned level = 0; level < 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        // Both chambers are checked over 13 columns and 73 rows: the upper one full of colour 29,
        // the lower one empty.
        for (unsigned x = 114; x < 127; ++x) {
            for (unsigned y = 19; y < 92; ++y) ASSERT_EQ(pixel(levels[level], x, y), 29);
            for (unsigned y = 109; y < 182; ++y) ASSERT_EQ(pixel(levels[level], x, y), 0);
        }
        // The grain's path from the neck into the lower chamber.
        EXPECT_EQ(pixel(levels[level], 120, 107), 0);
        // The neck image covers rows 92 to 106 and the lower chamber is checked from row 109, so
        // rows 107 and 108 are the link between them.
        EXPECT_EQ(pixel(levels[level], 120, 108), 0);
        // The neck must show image 0, so that a redraw with that image changes nothing.
        for (unsigned y = 0; y < 15; ++y)
            for (unsigned x = 0; x < 16; ++x)
                ASSERT_EQ(pixel(levels[level], 112 + x, 92 + y),
                          pixel(tiles, xOf(data::neckImages[0]) + x, yOf(data::neckImages[0]) + y));
    }
}

TEST_F(BuiltArt, DigitsAndNeckImagesAreAllDifferent) {
    const auto image = [&](std::uint16_t at, unsigned w, unsigned h) {
        std::vector<std::uint8_t> v;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) v.push_back(pixel(tiles, xOf(at) + x, yOf(at) + y));
        return v;
    };
    // Starting b at a + 1 compares each pair once and never an image with itself.
    for (unsigned a = 0; a < 10; ++a)
        for (unsigned b = a + 1; b < 10; ++b)
            EXPECT_NE(image(data::digitImages[a], 8, 12), image(data::digitImages[b], 8, 12)) << a << b;
    for (unsigned a = 0; a < 8; ++a)
        for (unsigned b = a + 1; b < 8; ++b)
            EXPECT_NE(image(data::neckImages[a], 16, 15), image(data::neckImages[b], 16, 15)) << a << b;
}

unsigned textWidth(const std::string& text) {
    unsigned w = 0;
    for (const char c : text) {
        if (c == ' ') {
            // A space has no glyph in the font and counts as 8 pixels.
            w += 8;
            continue;
        }
        for (std::size_t i = 0; i < data::kGlyphCount; ++i)
            if (data::fontChars[i] == static_cast<std::uint8_t>(c)) {
                w += data::glyphOffsets[i + 1] - data::glyphOffsets[i];
                // The full stop is in the table twice; without this break it would be counted
                // twice.
                break;
            }
    }
    // Characters that are neither a space nor in the font add nothing to the width.
    return w;
}

// A text and the top left corner at which it is drawn.
struct TextPlace {
    std::string text;
    unsigned x, y; // on the screen
};

TEST_F(BuiltArt, PanelsAreBlackWhereverTextIsDrawn) {
    // The widest a typed name or a time can be: seven m's; 99.59.59 with the widest digits.
    const std::string name(7, 'm');
    const std::string time = "99.59.59";
    std::vector<TextPlace> file = {
        {"save game", 118, 84}, {"load game", 118, 84}, {"filename:", 90, 100},
        {name, 160, 100},       {"loaderror", 118, 92}, {"get ready", 120, 84},
        {"player 1", 126, 100}, {"player 2", 126, 100},
    };
    std::vector<TextPlace> best;
    // Ten lines, 12 pixels apart, with a name and a time on each: the first at y 46, the last at
    // 46 + 12 * 9 = 154.
    for (unsigned i = 0; i < 10; ++i) {
        best.push_back({name, 103, 46 + 12 * i});
        best.push_back({time, 178, 46 + 12 * i});
    }
    // The file panel is drawn at (80, 75) from (160, 131) of the sheet, the best-times panel
    // at (80, 40) from (160, 0).
    const auto check = [&](const std::vector<TextPlace>& places, int dx, int dy, unsigned right,
                           unsigned bottom) {
        for (const TextPlace& t : places) {
            const unsigned w = textWidth(t.text);
            // `right` and `bottom` are the last screen column and row a text may touch. Text is 9
            // rows high, so its last row is t.y + 8.
            ASSERT_LE(t.x + w - 1, right) << t.text;
            ASSERT_LE(t.y + 8, bottom) << t.text;
            for (unsigned y = t.y; y < t.y + 9; ++y)
                for (unsigned x = t.x; x < t.x + w; ++x)
                    ASSERT_EQ(pixel(wins, unsigned(int(x) + dx), unsigned(int(y) + dy)), 0)
                        << "\"" << t.text << "\" at " << x << "," << y;
        }
    };
    // The shift from screen to sheet is the sheet corner minus the screen corner: 160 - 80 = 80
    // across and 131 - 75 = 56 down.
    check(file, 80, 56, 238, 117);
    // The best-times panel's last column (x 238) is its right-hand frame, which no time reaches.
    check(best, 80, -40, 237, 169);
}

TEST_F(BuiltArt, TheTwoEndPicturesAreDifferentPictures) {
    unsigned differing = 0;
    std::map<std::uint8_t, int> colours;
    for (unsigned y = 0; y < 97; ++y)
        for (unsigned x = 0; x < 160; ++x) {
            // The pictures are 160 x 97 and stand one above the other at the left of the sheet, so
            // the second starts at row 97.
            differing += pixel(wins, x, y) != pixel(wins, x, 97 + y);
            ++colours[pixel(wins, x, y)];
        }
    EXPECT_GT(differing, 160u * 97u / 2);
    EXPECT_GT(colours.size(), 6u);
}

} // namespace
} // namespace blockshift

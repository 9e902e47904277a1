// Sanity checks of the built-in tables where a typo would be a real fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/buttons.hpp"
#include "data/levels.hpp"
#include "data/palette.hpp"
#include "data/random_table.hpp"
#include "data/targets.hpp"
#include "data/tiles.hpp"
#include "data/zones.hpp"

namespace blockshift::data {
namespace {

bool operator==(const Rect& a, const Rect& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Corners are inclusive, so sharing a single edge counts: x ranges 225 to 240 and 240 to 250
// overlap.
bool overlap(const Rect& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// The + 1 counts the inclusive right edge: x1 = 225 and x2 = 240 make 16 columns.
std::uint16_t width(const Rect& r) {
    return static_cast<std::uint16_t>(r.x2 - r.x1 + 1);
}
std::uint16_t height(const Rect& r) {
    return static_cast<std::uint16_t>(r.y2 - r.y1 + 1);
}

TEST(Targets, ZeroOutsideSquareOneColourPerBlockAllBlocksDifferent) {
    for (std::size_t level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        const Board& t = levelTargets[level];
        const std::size_t n = levelBoardSize(level);
        std::set<std::uint8_t> blockColours;
        // Walks the whole 20 x 20 storage, not just the n x n square, so stray values outside the
        // square are found too.
        for (std::size_t r = 0; r < 20; ++r)
            for (std::size_t c = 0; c < 20; ++c) {
                const std::uint8_t cell = t[r * 20 + c];
                if (r >= n || c >= n) {
                    EXPECT_EQ(cell, 0) << r << "," << c;
                    continue;
                }
                // Integer division snaps a cell to the top left corner of its 4 x 4 block: r = 6,
                // c = 11 gives row 4, column 8, which is index 88.
                const std::uint8_t corner = t[(r / 4 * 4) * 20 + c / 4 * 4];
                EXPECT_EQ(cell, corner) << r << "," << c;
                EXPECT_GE(cell, 3);
                EXPECT_LE(cell, 31);
                if (r % 4 == 0 && c % 4 == 0) blockColours.insert(cell);
            }
        // The set drops duplicates, so it reaches this size only if no two blocks share a colour;
        // n = 12 needs 9 colours.
        EXPECT_EQ(blockColours.size(), (n / 4) * (n / 4));
    }
}

TEST(Targets, BlockColoursLandWhereTheTablesPutThem) {
    EXPECT_EQ(levelTargets[0][4], 31);           // level 1, block (0, 1)
    EXPECT_EQ(levelTargets[1][8 * 20 + 11], 16); // level 2, last block
    EXPECT_EQ(levelTargets[2][8 * 20 + 8], 5);   // level 3, block (2, 2)
    EXPECT_EQ(levelTargets[3][19 * 20 + 19], 3); // level 4, last cell
    EXPECT_EQ(levelTargets[3][12 * 20 + 0], 8);  // level 4, block (3, 0)
}

TEST(Palette, DefinedEntriesAndBlackRest) {
    EXPECT_EQ(gamePalette[0], (PaletteEntry{0, 0, 0}));
    EXPECT_EQ(gamePalette[1], gamePalette[19]);
    EXPECT_EQ(gamePalette[29], (PaletteEntry{24, 60, 0}));
    EXPECT_EQ(gamePalette[37], (PaletteEntry{17, 0, 17}));
    EXPECT_EQ(gamePalette[48], (PaletteEntry{63, 0, 0}));
    EXPECT_EQ(gamePalette[56], (PaletteEntry{31, 0, 31}));
    EXPECT_EQ(gamePalette[38], (PaletteEntry{0, 0, 0}));
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::uint8_t level : gamePalette[i]) EXPECT_LE(level, 63) << i;
        if (i >= 57) {
            EXPECT_EQ(gamePalette[i], (PaletteEntry{0, 0, 0})) << i;
        }
    }
}

TEST(RandomTable, EveryByteValueOccurs) {
    std::set<std::uint8_t> seen(randomTable.begin(), randomTable.end());
    // 256 different bytes can only be the full range 0 to 255, whatever their order or repeats.
    EXPECT_EQ(seen.size(), 256u);
}

TEST(LineZones, ExamplesAndNarrowColumns) {
    // Here level counts from 0, while direction and line count from 1; the trace message adds 1 to
    // the level.
    struct Case {
        std::uint16_t level, direction, line;
        Rect rect;
    };
    const Case cases[] = {
        {0, 1, 5, {225, 12, 240, 27}},
        {1, 2, 12, {299, 163, 311, 173}},
        {3, 4, 1, {134, 29, 148, 34}},
        {2, 1, 10, {232, 11, 237, 21}},
        {2, 3, 10, {232, 177, 237, 187}},
        {3, 1, 11, {223, 12, 227, 26}},
        {3, 3, 11, {223, 175, 227, 189}},
        // neighbours of the narrow columns keep the normal width
        {2, 1, 9, {223, 11, 230, 21}},
        {2, 1, 11, {241, 11, 248, 21}},
        {3, 3, 10, {216, 175, 221, 189}},
        {3, 3, 12, {230, 175, 235, 189}},
        // the narrow columns' rows are unaffected
        {2, 2, 10, {299, 110, 309, 117}},
        {3, 4, 11, {134, 101, 148, 106}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level + 1 << " d " << c.direction << " l " << c.line);
        const auto zones = lineZonesOf(c.level);
        const Rect& r = zones[lineZoneIndex(levelSpecs[c.level].boardSize, c.direction, c.line)];
        EXPECT_TRUE(r == c.rect) << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
    }
}

TEST(LineZones, FrameOffsetsJoinTheTwoMarkersOfEveryLine) {
    for (std::uint16_t level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        const LevelSpec& values = levelSpecs[level];
        const auto zones = lineZonesOf(level);
        // Fatal on a wrong size, because the lambda below indexes zones without a check of its
        // own.
        ASSERT_EQ(zones.size(), 4u * values.boardSize);
        // Compares addresses: a spec pointing at an equal copy of the zones would fail.
        ASSERT_EQ(values.lineZones, zones.data());
        auto at = [&](unsigned d, unsigned l) {
            const Rect& r = zones[lineZoneIndex(values.boardSize, d, l)];
            return screenOffset(r.x1, r.y1);
        };
        for (unsigned l = 1; l <= values.boardSize; ++l) {
            EXPECT_EQ(static_cast<std::uint16_t>(at(1, l) + values.columnFrameOffset), at(3, l));
            EXPECT_EQ(static_cast<std::uint16_t>(at(2, l) + values.rowFrameOffset), at(4, l));
        }
    }
}

TEST(LineZones, MarkersOfOneSideNeverOverlapAndLieInsideTheScreen) {
    for (std::uint16_t level = 0; level < kLevels; ++level) {
        const auto zones = lineZonesOf(level);
        for (std::size_t i = 0; i < zones.size(); ++i) {
            EXPECT_LT(zones[i].x2, kScreenWidth);
            EXPECT_LT(zones[i].y2, kScreenHeight);
            // Starting at i + 1 compares a pair once and never a zone with itself. The pairs span
            // the whole level, so markers of different sides are compared as well.
            for (std::size_t j = i + 1; j < zones.size(); ++j)
                EXPECT_FALSE(overlap(zones[i], zones[j])) << level << ": " << i << " " << j;
        }
    }
    EXPECT_TRUE(lineZonesOf(4).empty());
}

TEST(LevelSpecs, SlideFramesEqualTheBigViewBlockPitch) {
    for (std::uint16_t level = 0; level < kLevels; ++level) {
        const MarkerLayout& m = markerLayouts[level];
        EXPECT_EQ(levelSpecs[level].boardSize, levelBoardSize(level));
        EXPECT_EQ(m.boardSize, levelBoardSize(level));
        // Four cell pitches plus one gap is the distance between the same cell of two adjoining
        // blocks, so slideFrames has to change together with the marker layout.
        EXPECT_EQ(levelSpecs[level].slideFrames, 4 * m.cellPitch + m.blockGap);
        EXPECT_EQ(levelSpecs[level].arrowSprites, &arrowSprites[level]);
    }
}

TEST(HotZones, NoTwoOverlapAndEachMatchesItsButton) {
    for (std::size_t i = 0; i < hotZones.size(); ++i) {
        SCOPED_TRACE(i + 1);
        for (std::size_t j = i + 1; j < hotZones.size(); ++j)
            EXPECT_FALSE(overlap(hotZones[i], hotZones[j])) << "and " << j + 1;
        // The two tables are parallel: entry i of one belongs to entry i of the other, so they
        // must be reordered together.
        const ButtonRecord& b = buttonTable[i];
        // screen is a linear offset into 320-byte rows: the remainder is x and the quotient is y.
        const int x = b.screen % 320, y = b.screen / 320;
        // Position and size may each differ by up to 2 pixels, so a zone need not match the drawn
        // button exactly.
        EXPECT_LE(std::abs(x - hotZones[i].x1), 2);
        EXPECT_LE(std::abs(y - hotZones[i].y1), 2);
        EXPECT_LE(std::abs(b.width - width(hotZones[i])), 2);
        EXPECT_LE(std::abs(b.height - height(hotZones[i])), 2);
    }
}

TEST(Buttons, PressedLookLiesBelowTheNormalLook) {
    for (const auto& b : buttonTable) {
        // Both looks are offsets into a 320-wide picture. A difference that divides evenly by 320
        // puts the pressed look in the same columns, straight below; 16 rows would be 5120.
        const int rows = (b.pressed - b.normal) / 320;
        EXPECT_EQ((b.pressed - b.normal) % 320, 0);
        EXPECT_GE(rows, 15);
        EXPECT_LE(rows, 17);
        // A look that ran past column 319 would continue at the left of the next row.
        EXPECT_LE(b.normal % 320 + b.width, 320u);
    }
}

TEST(SideStrips, TestOrderAndDirections) {
    EXPECT_EQ(sideStrips[0].direction, 4);
    EXPECT_EQ(sideStrips[1].direction, 3);
    EXPECT_EQ(sideStrips[2].direction, 2);
    EXPECT_EQ(sideStrips[3].direction, 1);
    // Every marker of every level lies at least partly in the strip of its direction.
    for (std::uint16_t level = 0; level < kLevels; ++level) {
        const auto zones = lineZonesOf(level);
        const std::uint16_t n = levelSpecs[level].boardSize;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            // Zones are grouped by direction with n lines each: for n = 8, i = 7 still belongs to
            // direction 1 and i = 8 starts direction 2.
            const auto direction = static_cast<std::uint16_t>(i / n + 1);
            // Dereferencing the result relies on a strip existing for each direction from 1 to 4,
            // which the four expectations above check.
            const auto strip =
                std::find_if(sideStrips.begin(), sideStrips.end(),
                             [&](const SideStrip& s) { return s.direction == direction; });
            EXPECT_TRUE(overlap(strip->zone, zones[i])) << level << " " << i;
        }
    }
}

TEST(TileTables, EachTargetColourMapsToItsTilePosition) {
    // Both values follow from the rule in the loop below. Colour 31 is block 1 of level 1, one
    // pitch of 17 from the left; colour 3 is block 24 of level 4, and 24 * 7 = 168.
    EXPECT_EQ(tileTables[0][31], 17);
    EXPECT_EQ(tileTables[3][3], 38 * 320 + 168);
    for (std::size_t level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        const Board& t = levelTargets[level];
        const std::size_t n = levelBoardSize(level);
        std::set<std::uint8_t> used;
        for (std::size_t k = 0; k < (n / 4) * (n / 4); ++k) {
            // k numbers the blocks row by row, and 80 is four rows of 20 cells. For n = 12, k = 5
            // is block row 1, column 2, so its corner is 80 + 8 = 88.
            const std::uint8_t colour = t[(k / (n / 4)) * 80 + (k % (n / 4)) * 4];
            used.insert(colour);
            // A level's tiles stand in one row of the sheet in block order, so the block number
            // alone fixes a colour's x.
            EXPECT_EQ(tileTables[level][colour],
                      screenOffset(k * tileRows[level].pitch, tileRows[level].y));
        }
        // Colours that the level's target does not use must keep the entry 0.
        for (unsigned colour = 0; colour < 32; ++colour)
            if (!used.count(static_cast<std::uint8_t>(colour))) {
                EXPECT_EQ(tileTables[level][colour], 0);
            }
    }
}

TEST(TileSheetImages, DigitsAndNecks) {
    // First and last entries bound each row: nine steps from 128 to 272 and seven from 0 to 112
    // both come to 16 pixels per image if evenly spaced.
    EXPECT_EQ(digitImages[0], screenOffset(128, 139));
    EXPECT_EQ(digitImages[9], screenOffset(272, 139));
    EXPECT_EQ(neckImages[0], screenOffset(0, 139));
    EXPECT_EQ(neckImages[7], screenOffset(112, 139));
}

} // namespace
} // namespace blockshift::data

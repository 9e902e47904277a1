/*
 * Sets up what the display tests draw from: a level installed in the game, and a tile sheet with a
 * different pattern in each sprite region. The sheet is cleared, then filled region by region at
 * the offsets of the data tables, each region with the next seed. The tests can then tell from the
 * pixels which image was drawn.
 */
#include "fixture.hpp"

#include "core/level_table.hpp"
#include "data/buttons.hpp"
#include "data/levels.hpp"
#include "data/tiles.hpp"

namespace blockshift::testing {

// Index and level data are set together, because the drawing routines use both.
void GameOnPc::installLevel(std::uint16_t levelIndex) {
    g.puzzle.levelIndex = levelIndex;
    core::installLevelSpec(g.puzzle.level, levelIndex);
}

namespace {

void paintRegion(std::span<std::uint8_t> sheet, std::uint16_t offset, unsigned width,
                 unsigned height, unsigned seed) {
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            sheet[offset + y * 320 + x] = syntheticPixel(seed, x, y);
}

} // namespace

void paintSyntheticTileSheet(std::span<std::uint8_t> sheet) {
    // The zeros around the regions end the sprite runs; leftover bytes there would make drawSprite
    // go too far.
    std::fill(sheet.begin(), sheet.end(), std::uint8_t{0});
    // Top-left colours repeat only for seeds 254 apart, as 53 and 254 share no factor.
    unsigned seed = 1;
    constexpr unsigned tileSize[4] = {16, 11, 9, 6};
    for (std::size_t level = 0; level < 4; ++level) {
        const data::TileRow row = data::tileRows[level];
        // The levels have 4, 9, 16 and 25 tiles, side by side in one sheet row per level.
        for (unsigned k = 0; k < (level + 2) * (level + 2); ++k)
            paintRegion(sheet, screenOffset(k * row.pitch, row.y), tileSize[level], tileSize[level],
                        seed++);
        const data::MarkerLayout& m = data::markerLayouts[level];
        for (unsigned d = 0; d < 4; ++d) {
            // Entries 0 and 2 are markers of columns, 1 and 3 of rows, and the two kinds differ in
            // size.
            const bool column = d == 0 || d == 2;
            const unsigned w = column ? m.columnMarkerWidth : m.rowMarkerWidth;
            const unsigned h = column ? m.columnMarkerHeight : m.rowMarkerHeight;
            paintRegion(sheet, data::arrowSprites[level][d].normal, w, h, seed++);
            paintRegion(sheet, data::arrowSprites[level][d].highlighted, w, h, seed++);
        }
    }
    for (const data::ButtonRecord& b : data::buttonTable) {
        paintRegion(sheet, b.normal, b.width, b.height, seed++);
        paintRegion(sheet, b.pressed, b.width, b.height, seed++);
    }
    for (std::uint16_t neck : data::neckImages) paintRegion(sheet, neck, 16, 15, seed++);
    for (std::uint16_t digit : data::digitImages) paintRegion(sheet, digit, 8, 12, seed++);
}

std::size_t countDifferences(const FrameBuffer& a, const FrameBuffer& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

} // namespace blockshift::testing

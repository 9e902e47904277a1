// The sprite sheet: tiles, line markers, buttons, hourglass necks and digits, each at the place
// the game copies it from. Everything else stays 0, which is what ends the rows and the sprites
// of the transparent pieces.
#include "art.hpp"
#include "data/buttons.hpp"
#include "data/levels.hpp"
#include "data/tiles.hpp"

namespace blockshift::art {

namespace {

void drawAt(Canvas& c, const Sprite& s, std::uint16_t offset) {
    c.draw(s, offset % kWidth, offset / kWidth);
}

template <std::size_t N>
void drawTiles(Canvas& c, int level, const std::array<std::uint8_t, N>& colours) {
    const data::TileTable& table = data::tileTables[std::size_t(level)];
    for (const std::uint8_t colour : colours) drawAt(c, tileLook(level, colour), table[colour]);
}

} // namespace

void drawTileSheet(Canvas& c) {
    c.fill(0, 0, kWidth, kHeight, 0);
    drawTiles(c, 0, data::level1Blocks);
    drawTiles(c, 1, data::level2Blocks);
    drawTiles(c, 2, data::level3Blocks);
    drawTiles(c, 3, data::level4Blocks);
    for (int level = 0; level < kLevels; ++level)
        for (int d = 1; d <= 4; ++d) {
            const MarkerSprites& at = data::arrowSprites[std::size_t(level)][std::size_t(d - 1)];
            drawAt(c, markerLook(level, d, false), at.normal);
            drawAt(c, markerLook(level, d, true), at.highlighted);
        }
    for (int k = 1; k <= 14; ++k) {
        const data::ButtonRecord& b = data::buttonTable[std::size_t(k - 1)];
        drawAt(c, buttonLook(k, false), b.normal);
        drawAt(c, buttonLook(k, true), b.pressed);
    }
    for (int i = 0; i < 8; ++i) drawAt(c, neckLook(i), data::neckImages[std::size_t(i)]);
    for (int d = 0; d < 10; ++d) drawAt(c, digitLook(d), data::digitImages[std::size_t(d)]);
}

} // namespace blockshift::art

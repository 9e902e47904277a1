/*
 * Paints a board cell by cell, as plain squares or as tile-sheet pictures. Both functions choose
 * their tables by g.puzzle.levelIndex and hand eachCell a callback that paints one cell, so the
 * index must fit the board passed in.
 */
#include "display/board_views.hpp"

#include <cstring>

#include "data/board_views.hpp"
#include "data/tiles.hpp"
#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::display {

namespace {

constexpr std::size_t kPitch = kScreenWidth;

// Calls draw(cell value, screen offset) for the N x N cells of a view, block by block.
template <typename Draw>
void eachCell(std::span<const data::BlockRecord> blocks, const data::ViewLayout& layout,
              const Board& board, Draw draw) {
    // Board rows are 20 cells apart at every level, while screen steps scale with cellPitch: at
    // pitch 17, r = 1 and c = 2 give 17 * 322, which is 17 rows down and 34 pixels right.
    for (const data::BlockRecord& block : blocks)
        for (std::size_t r = 0; r < 4; ++r)
            for (std::size_t c = 0; c < 4; ++c)
                draw(board[block.boardOffset + 20 * r + c],
                     block.screenOffset + layout.cellPitch * (r * kPitch + c));
}

} // namespace

void drawSmallView(Game& g, const Board& board) {
    const std::uint16_t level = g.puzzle.levelIndex;
    if (level > 3) return;
    const data::ViewLayout& layout = data::smallViewLayouts[level];
    FrameBuffer& screen = g.screen();
    eachCell(data::smallViewBlocks[level], layout, board, [&](std::uint8_t colour, std::size_t at) {
        // These writes have no bounds check, so the layout tables must keep each square on the
        // screen.
        for (std::size_t row = 0; row < layout.cellSize; ++row, at += kPitch)
            std::memset(screen.data() + at, colour, layout.cellSize);
    });
}

void drawBigView(Game& g, const Board& board) {
    const std::uint16_t level = g.puzzle.levelIndex;
    if (level > 3) return;
    const data::ViewLayout& layout = data::bigViewLayouts[level];
    const data::TileTable& tiles = data::tileTables[level];
    const bool sprites = data::bigViewSpriteTiles[level];
    FrameBuffer& screen = g.screen();
    const std::span<const std::uint8_t> sheet = g.pictures.tileSheet;
    eachCell(data::bigViewBlocks[level], layout, board, [&](std::uint8_t colour, std::size_t at) {
        // Tile tables have 32 entries. A smaller colour that the level's target lacks still draws,
        // from sheet offset 0.
        if (colour >= tiles.size()) return;
        const auto to = static_cast<std::uint16_t>(at);
        // A sprite's own non-zero pixels set its extent, so cellSize matters only for the opaque
        // copy.
        if (sprites)
            drawSprite(screen, sheet, tiles[colour], to);
        else
            copyRect(screen, sheet, tiles[colour], to, layout.cellSize, layout.cellSize);
    });
}

} // namespace blockshift::display

// Picture files can be replaced by a player, so the buffers may hold anything. These runs fill
// them with random bytes and draw over every place the game draws, under the sanitizers: the
// source and screen of the blitter runs are heap blocks of their exact size, so a read or write
// past either end is caught.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "data/board_views.hpp"
#include "data/buttons.hpp"
#include "data/levels.hpp"
#include "data/targets.hpp"
#include "data/tiles.hpp"
#include "display/blitters.hpp"
#include "display/board_views.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "display/markers.hpp"
#include "display/slide.hpp"
#include "display/text.hpp"
#include "fixture.hpp"
#include "game/hourglass.hpp"

namespace blockshift::display {
namespace {

// With sparseZeros set the range is 1 to 255, so there are no zeros at all, not just few; without
// it 0 is as likely as any other byte.
template <typename Bytes> void randomise(Bytes& bytes, std::mt19937& random, bool sparseZeros) {
    std::uniform_int_distribution<int> byte(sparseZeros ? 1 : 0, 255);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
}

// Every (source, destination) pair of sprites the game draws, plus the corners of both buffers.
std::vector<std::pair<std::uint16_t, std::uint16_t>> spritePlaces() {
    // Pairs are sheet offset first, screen offset second, the order in which drawSprite takes
    // them.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> places;
    for (std::uint16_t level = 0; level < 2; ++level)
        for (const data::BlockRecord& block : data::bigViewBlocks[level])
            for (std::uint16_t tile : data::tileTables[level])
                places.emplace_back(tile, block.screenOffset);
    // A marker is drawn with its top-left corner on that of its line zone, so both looks of each
    // arrow are paired with each zone of the level.
    for (std::uint16_t level = 0; level < 4; ++level)
        for (const Rect& zone : data::lineZonesOf(level))
            for (const MarkerSprites& sprite : data::arrowSprites[level])
                for (std::uint16_t from : {sprite.normal, sprite.highlighted})
                    places.emplace_back(from, screenOffset(zone.x1, zone.y1));
    // The edges of both buffers: 63999 and 64799 are the last bytes of the 64000-byte screen and
    // the 64800-byte sheet, 64000 and 64800 lie one past them, and 65535 is the largest offset the
    // type can hold. On the screen side, 63680 starts the last row (199 * 320).
    for (std::uint16_t from : {0, 63999, 64000, 64799, 64800, 65535})
        for (std::uint16_t to : {0, 57599, 63680, 63990, 63999, 64000, 65535})
            places.emplace_back(from, to);
    return places;
}

TEST(BadPictures, BlittersStayInsideTheirBuffers) {
    // The seed is fixed so that a failing run can be repeated with the same bytes and offsets.
    std::mt19937 random(20240601);
    auto screen = std::make_unique<FrameBuffer>();
    std::vector<std::uint8_t> sheet(64800);
    const auto places = spritePlaces();
    for (int round = 0; round < 6; ++round) {
        // Without zeros no row and no run ever ends: the sprites are 20 x 100.
        randomise(sheet, random, round % 2 == 0);
        for (const auto& [from, to] : places) drawSprite(*screen, sheet, from, to);
    }
    // Sizes go up to 400, past both the 320 columns and the 200 rows, and include 0, so empty and
    // oversized rectangles are both tried.
    std::uniform_int_distribution<unsigned> word(0, 65535), small(0, 400);
    for (int i = 0; i < 2000; ++i) {
        const auto from = static_cast<std::uint16_t>(word(random));
        const auto to = static_cast<std::uint16_t>(word(random));
        const auto rows = static_cast<std::uint16_t>(small(random));
        const auto width = static_cast<std::uint16_t>(small(random));
        copyRect(*screen, sheet, from, to, rows, width);
        // Here the width comes before the height, the reverse of copyRect's rows and width.
        drawFrame(*screen, width, rows, to);
        drawSprite(*screen, sheet, from, to);
    }
    // Nine rows at pitch 320 make 2880 bytes. A copy from offset 300 with 9 rows of 20 reads its
    // last row from 2860 to 2879, so it ends exactly on the last source byte; a loop that goes one
    // byte too far is caught.
    std::vector<std::uint8_t> font(9 * 320);
    for (std::uint16_t to : {0, 63990, 63999, 64000, 65535})
        copyRect(*screen, font, 300, to, 9, 20);
}

TEST(BadPictures, EveryDrawingOverRandomBuffers) {
    std::mt19937 random(77);
    testing::GameOnPc m;
    Game& g = m.g;
    std::uniform_int_distribution<unsigned> word(0, 65535), byte(0, 255);
    for (int round = 0; round < 4; ++round) {
        // Rounds 1 and 3 use bytes without zeros, so sprite rows and runs do not end early; rounds
        // 0 and 2 mix zeros in.
        const bool sparse = round % 2 == 1;
        randomise(g.pictures.tileSheet, random, sparse);
        randomise(g.pictures.winSheet, random, sparse);
        randomise(g.pictures.dialogSaveTail, random, sparse);
        randomise(g.pictures.slideStrip, random, sparse);
        randomise(m.screen(), random, sparse);

        for (std::uint16_t level = 0; level < 4; ++level) {
            m.installLevel(level);
            // Cells take any value from 0 to 255, so the views also meet values that have no tile.
            // The target drawn afterwards is the contrast: a board of proper colours over random
            // sheet bytes.
            Board board;
            randomise(board, random, false);
            drawBigView(g, board);
            drawSmallView(g, board);
            drawBigView(g, data::levelTargets[level]);

            const std::uint16_t n = g.puzzle.level.boardSize;
            // Directions and lines both count from 1, and lineZoneIndex turns the pair into the
            // index of its zone.
            for (unsigned d = 1; d <= 4; ++d)
                for (unsigned line = 1; line <= n; ++line) {
                    const Rect& zone = g.puzzle.level.lineZones[data::lineZoneIndex(n, d, line)];
                    // currentMove and markerPosition must agree and be set before the calls below,
                    // which are given only g and read the move from it.
                    g.play.currentMove = makeMove(d, line);
                    g.play.markerPosition = screenOffset(zone.x1, zone.y1);
                    drawMarker(g, true);
                    // The slide has to be prepared before its frames are drawn, and the offset
                    // starts from 0 for each move; otherwise the last move's offset would carry
                    // over.
                    prepareSlide(g);
                    g.play.slideOffset = 0;
                    // The bound is inclusive, so slideFrames + 1 frames are drawn, one more than
                    // the level's count.
                    for (unsigned f = 0; f <= g.puzzle.level.slideFrames; ++f) drawSlideFrame(g);
                    drawMarker(g, false);
                    // Key selections are made only with directions 1 and 2 here.
                    if (d <= 2) {
                        g.play.keySelection = makeMove(d, line);
                        drawSelectionFrames(g);
                    }
                }
        }
        // 0 and 15 lie just outside the valid button numbers 1 to 14.
        for (std::uint16_t k = 0; k <= 15; ++k) {
            drawButton(g, k, 0);
            drawButton(g, k, static_cast<std::uint16_t>(word(random)));
        }
        for (int i = 0; i < 50; ++i) {
            // Counter values run over the full 16 bits, far above the four digits that can be
            // shown, and the digit pairs get bytes that are mostly no digits.
            showCounter(g, static_cast<std::uint16_t>(word(random)));
            drawDigitPair(g, static_cast<std::uint8_t>(byte(random)),
                          static_cast<std::uint8_t>(byte(random)),
                          static_cast<std::uint16_t>(word(random)));
        }
        // The save must come before the panel and the text, because the restore at the end of this
        // part puts back what was saved here.
        saveDialogArea(g);
        drawFilePanel(g);
        for (int i = 0; i < 50; ++i) {
            // drawText gets a bare pointer and no length, so the block needs its closing 0xFF: 42
            // random bytes, then the end mark. Without it the reading could run off the vector.
            std::vector<std::uint8_t> block(2 + 40);
            randomise(block, random, true); // 0xFF may come early; 0x00 never does
            block.push_back(0xFF);
            drawText(g, block.data());
            drawGlyph(g, static_cast<std::uint8_t>(byte(random)),
                      static_cast<std::uint16_t>(word(random)));
        }
        restoreDialogArea(g);
        // Positions the game never sets: whatever they are, nothing lands off the screen.
        for (int i = 0; i < 200; ++i) {
            // i % 4 walks through the four directions while the line stays at 1; only the position
            // and the offset are random.
            g.play.currentMove = makeMove(1 + i % 4, 1);
            g.play.markerPosition = static_cast<std::uint16_t>(word(random));
            drawMarker(g, i % 2 == 0);
            prepareSlide(g);
            // Offsets from 0 to 199 are set directly, without the frames that would normally lead
            // up to them.
            g.play.slideOffset = static_cast<std::uint16_t>(word(random) % 200);
            drawSlideFrame(g);
        }
        // 3000 frames at one grain every 232 or so give about a dozen landings, all over random
        // neck images.
        game::resetHourglass(g);
        for (int f = 0; f < 3000; ++f) game::stepHourglass(g);
    }
    // There is nothing to compare: the test passes if the drawing ends without a crash or a
    // sanitizer report.
    SUCCEED();
}

} // namespace
} // namespace blockshift::display

/*
 * Animates the sand by changing pixels in place. A call of stepHourglass moves at most one grain
 * by one row, and a landing takes one row from the upper chamber and adds one to the lower. The
 * counters in g.hourglass have to match the screen, so whoever calls resetHourglass, which only
 * paints, also sets glassLevel to 0.
 */
#include "game/hourglass.hpp"

#include <cstring>

#include "data/tiles.hpp"
#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::game {

namespace {

constexpr std::uint16_t kChamberX = 114;
constexpr std::uint16_t kChamberWidth = 13;
constexpr std::uint16_t kChamberRows = 73;
constexpr std::uint16_t kUpperTop = 19;
constexpr std::uint16_t kLowerTop = 109;
constexpr std::uint16_t kNeck = screenOffset(112, 92);
constexpr std::uint16_t kNeckWidth = 16;
constexpr std::uint16_t kNeckRows = 15;
constexpr std::uint16_t kGrainX = 120;
constexpr std::uint16_t kGrainStart = 108;
constexpr std::uint8_t kSand = 29;
constexpr std::uint8_t kLandedSand = 25;
constexpr std::uint8_t kGrain = 25;
constexpr std::uint8_t kEmpty = 0;
constexpr std::uint16_t kTicksPerNeck = 29;
constexpr std::uint16_t kGrainNeck = 6; // a grain leaves the neck as image 6 appears
constexpr std::uint16_t kFallRows = 74; // from row 108 to the bottom row 181
constexpr std::uint16_t kLastLevel = 71;
constexpr std::uint16_t kNoGrain = 0xFFFF;

void fillRow(FrameBuffer& screen, std::uint16_t y, std::uint8_t colour) {
    std::memset(screen.data() + screenOffset(kChamberX, y), colour, kChamberWidth);
}

} // namespace

void resetHourglass(Game& g) {
    FrameBuffer& screen = g.screen();
    for (std::uint16_t i = 0; i < kChamberRows; ++i) {
        fillRow(screen, kUpperTop + i, kSand);
        fillRow(screen, kLowerTop + i, kEmpty);
    }
}

void stepHourglass(Game& g) {
    HourglassState& h = g.hourglass;
    FrameBuffer& screen = g.screen();
    // The eight neck images take 8 * 29 = 232 frames, longer than the longest fall of 74, so one
    // grain has landed before the next leaves.
    if (++h.glassTicks == kTicksPerNeck) {
        h.glassTicks = 0;
        ++h.glassFrame;
    }
    const unsigned neck = h.glassFrame % 8;
    display::copyRect(screen, g.pictures.tileSheet, data::neckImages[neck], kNeck, kNeckRows,
                      kNeckWidth);
    if (neck == kGrainNeck && h.glassTicks == 1) h.grainRow = 0;
    if (h.grainRow == kNoGrain) return;

    const auto y = static_cast<std::uint16_t>(kGrainStart + h.grainRow);
    screen[screenOffset(kGrainX, y - 1)] = kEmpty;
    screen[screenOffset(kGrainX, y)] = kGrain;
    ++h.grainRow;
    // The pile shortens the fall: at glassLevel 0 the grain lands at y = 181, at glassLevel 1 at y
    // = 180.
    if (h.grainRow < kFallRows - h.glassLevel) return;

    // At glassLevel 72 one upper row is left. The glass is refilled instead of emptied, and
    // grainRow stays, so this grain falls on into the cleared chamber.
    if (h.glassLevel > kLastLevel) {
        resetHourglass(g);
        h.glassLevel = 0;
        return;
    }
    fillRow(screen, y, kLandedSand);
    fillRow(screen, kUpperTop + h.glassLevel, kEmpty);
    ++h.glassLevel;
    h.grainRow = kNoGrain;
}

} // namespace blockshift::game

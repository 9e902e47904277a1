/*
 * Splits numbers into decimal digits and draws them as tile-sheet pictures. For the counter, the
 * capped value is split into g.text.counterDigits and drawn from there as two pairs.
 */
#include "display/digits.hpp"

#include <algorithm>

#include "data/tiles.hpp"
#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::display {

namespace {

constexpr std::uint16_t kDigitWidth = 8;
constexpr std::uint16_t kDigitRows = 12;
constexpr std::uint16_t kCounterLeft = screenOffset(66, 161);
// Two digit widths after the left pair, so the four digits are evenly spaced.
constexpr std::uint16_t kCounterRight = screenOffset(82, 161);

void drawDigit(Game& g, std::uint8_t digit, std::uint16_t offset) {
    // Takes raw values 0 to 9, not characters; anything larger leaves the old pixels standing.
    if (digit >= data::digitImages.size()) return;
    copyRect(g.screen(), g.pictures.tileSheet, data::digitImages[digit], offset, kDigitRows,
             kDigitWidth);
}

} // namespace

void drawDigitPair(Game& g, std::uint8_t first, std::uint8_t second, std::uint16_t offset) {
    drawDigit(g, first, offset);
    drawDigit(g, second, static_cast<std::uint16_t>(offset + kDigitWidth));
}

void showCounter(Game& g, std::uint16_t value) {
    auto& digits = g.text.counterDigits;
    splitFourDigits(std::min(value, kCounterMaximum), digits.data());
    drawDigitPair(g, digits[0], digits[1], kCounterLeft);
    drawDigitPair(g, digits[2], digits[3], kCounterRight);
}

// 4072 gives 4 and 0, then 72 gives 7 and 2. Above 9999 the first entry is no longer a single
// digit.
void splitFourDigits(std::uint16_t value, std::uint8_t* four) {
    four[0] = static_cast<std::uint8_t>(value / 1000);
    four[1] = static_cast<std::uint8_t>(value % 1000 / 100);
    splitTwoDigits(value % 100, four + 2);
}

void splitTwoDigits(std::uint16_t value, std::uint8_t* two) {
    two[0] = static_cast<std::uint8_t>(value / 10);
    two[1] = static_cast<std::uint8_t>(value % 10);
}

// Writes characters without a terminator: 7 becomes "07". The value must be below 100, as 100
// would give ':' first.
void formatTwoDigits(std::uint16_t value, std::uint8_t* two) {
    two[0] = static_cast<std::uint8_t>('0' + value / 10);
    two[1] = static_cast<std::uint8_t>('0' + value % 10);
}

} // namespace blockshift::display

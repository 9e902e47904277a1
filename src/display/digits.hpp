#pragma once
// The large digit images of the clock and of the four-digit counter, and decimal splitting.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::display {

constexpr std::uint16_t kCounterMaximum = 9999;

// Two 8 x 12 digit images side by side; a value above 9 draws nothing in its place.
void drawDigitPair(Game& g, std::uint8_t first, std::uint8_t second, std::uint16_t offset);

// The counter at (66, 161); values above 9999 show 9999.
void showCounter(Game& g, std::uint16_t value);

// Digit values (not characters): thousands, hundreds, tens, units.
void splitFourDigits(std::uint16_t value, std::uint8_t* four);
void splitTwoDigits(std::uint16_t value, std::uint8_t* two);
// Characters '0' to '9'.
void formatTwoDigits(std::uint16_t value, std::uint8_t* two);

} // namespace blockshift::display

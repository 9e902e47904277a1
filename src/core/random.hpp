#pragma once
// The random source: a fixed table of random bytes that the generator walks and stirs.
#include <array>
#include <cstdint>

namespace blockshift::core {

struct RandomSource {
    // 2048 table bytes plus one spare byte, the high byte of the word at offset 2047; the
    // spare belongs to the source, so that word's read and rewrite touch nothing else.
    std::array<std::uint8_t, 2049> table = initialRandomTable();
    std::uint16_t randomIndex = 0;

    static std::array<std::uint8_t, 2049> initialRandomTable();
};

// One 16-bit random word; `tickCount` is the timer tick counter at this moment.
std::uint16_t nextRandom(RandomSource& source, std::uint16_t tickCount);

} // namespace blockshift::core

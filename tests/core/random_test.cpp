/*
 * Pins down how a draw moves and changes a RandomSource. nextRandom advances the index by one plus
 * the tick, modulo 2048, and returns the word found there. It then stores that word XOR the tick,
 * so a non-zero tick changes what a later visit returns. The tests therefore compare draws with a
 * copy of the table taken beforehand.
 */
#include <gtest/gtest.h>

#include "core/random.hpp"
#include "data/random_table.hpp"

namespace blockshift::core {
namespace {

// Byte i of the hand-made table is i mod 256 XOR 0x5A, the spare 0xC3: every word tells
// where it was read.
RandomSource handMadeSource(std::uint16_t startIndex) {
    RandomSource s;
    for (std::size_t i = 0; i < data::kRandomTableBytes; ++i)
        s.table[i] = static_cast<std::uint8_t>((i & 0xFF) ^ 0x5A);
    s.table[data::kRandomTableBytes] = 0xC3;
    s.randomIndex = startIndex;
    return s;
}

// The low byte comes first. offset may reach 2047, where the high byte is the spare one at 2048.
std::uint16_t wordAt(const RandomSource& s, std::size_t offset) {
    return static_cast<std::uint16_t>(s.table[offset] | (s.table[offset + 1] << 8));
}

TEST(RandomSource, StartsFromTheBuiltInTableAtIndexZero) {
    const RandomSource s;
    EXPECT_EQ(s.randomIndex, 0);
    EXPECT_TRUE(std::equal(data::randomTable.begin(), data::randomTable.end(), s.table.begin()));
    // The spare starts equal to byte 0, so a word at 2047 at first reads as if the table wrapped
    // round.
    EXPECT_EQ(s.table[2048], data::randomTable[0]);
}

TEST(NextRandom, StepsByOnePlusTickAndWrapsAt0x7FF) {
    struct Case {
        std::uint16_t start, tick, index;
    };
    // For example, 2040 + 1 + 10 = 2051, and 2051 & 0x7FF = 3.
    const Case cases[] = {
        {0, 0, 1},        {0, 5, 6},    {100, 0x1234, (100 + 0x1235) & 0x7FF},
        {2040, 10, 3},    {2047, 0, 0}, {0x7FF, 0x7FF, 0x7FF},
        {17, 0xFFFF, 17}, // 1 + 0xFFFF wraps to a stride of 0
        {2046, 0, 2047},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + 1 + " << c.tick);
        RandomSource s = handMadeSource(c.start);
        const RandomSource before = s;
        const std::uint16_t w = nextRandom(s, c.tick);
        EXPECT_EQ(s.randomIndex, c.index);
        EXPECT_EQ(w, wordAt(before, c.index));
        EXPECT_EQ(wordAt(s, c.index), w ^ c.tick);
        // The two bytes of the drawn word are excused. At index 2047 these are 2047 and 2048, so
        // byte 0 must stay unchanged.
        for (std::size_t i = 0; i < s.table.size(); ++i)
            if (i != c.index && i != c.index + 1u) {
                EXPECT_EQ(s.table[i], before.table[i]) << i;
            }
    }
}

TEST(NextRandom, SuccessiveDrawsWalkWithAFixedStride) {
    RandomSource s = handMadeSource(0);
    const RandomSource before = s;
    const std::uint16_t tick = 300;
    std::uint16_t index = 0;
    for (int i = 0; i < 20; ++i) {
        index = static_cast<std::uint16_t>((index + 301) & 0x7FF);
        // Stride 301 never comes back to an offset or its neighbour within 20 draws.
        EXPECT_EQ(nextRandom(s, tick), wordAt(before, index)) << i;
    }
}

TEST(NextRandom, WordAt2047UsesTheSpareByteOnly) {
    // Chosen so that the draw lands on the last offset: 1788 + 1 + 258 = 2047.
    RandomSource s = handMadeSource(2047 - 1 - 0x0102);
    const std::uint8_t first = s.table[0];
    const std::uint16_t w = nextRandom(s, 0x0102);
    EXPECT_EQ(s.randomIndex, 2047);
    EXPECT_EQ(w, (0xC3 << 8) | ((2047 & 0xFF) ^ 0x5A));
    // The tick splits as the word does: its low byte 0x02 goes into 2047 and its high byte 0x01
    // into the spare.
    EXPECT_EQ(s.table[2047], ((2047 & 0xFF) ^ 0x5A) ^ 0x02);
    EXPECT_EQ(s.table[2048], 0xC3 ^ 0x01);
    EXPECT_EQ(s.table[0], first);
}

TEST(NextRandom, ReadingTheSameWordAgainSeesTheTickStirredIn) {
    RandomSource s = handMadeSource(40);
    const std::uint16_t first = nextRandom(s, 0xFFFF); // stride 0: the same offset again
    // Each visit XORs the tick in again: the second draw is the first inverted, and the third
    // cancels back to it.
    EXPECT_EQ(nextRandom(s, 0xFFFF), first ^ 0xFFFF);
    EXPECT_EQ(nextRandom(s, 0xFFFF), first);
}

} // namespace
} // namespace blockshift::core

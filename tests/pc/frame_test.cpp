// What a host is told changed between the pictures it asked about.
#include <gtest/gtest.h>

#include "pc/frame.hpp"

#include <random>

namespace blockshift::platform {
namespace {

std::vector<std::pair<int, RowSpan>> changedRows(const FrameChanges& c) {
    std::vector<std::pair<int, RowSpan>> rows;
    for (int y = 0; y < 200; ++y)
        if (!c.rows[y].empty()) rows.emplace_back(y, c.rows[y]);
    if (!rows.empty()) {
        EXPECT_EQ(c.firstRow, rows.front().first);
        EXPECT_EQ(c.lastRow, rows.back().first);
    }
    EXPECT_EQ(c.pixels(), !rows.empty());
    return rows;
}

using Rows = std::vector<std::pair<int, RowSpan>>;

TEST(FrameHistory, ReportsEachChangedRowWithItsFirstAndLastChangedColumn) {
    FrameHistory history;
    FrameBuffer f{};
    DacPalette dac{};
    const FrameChanges& first = history.compare(f, dac);
    EXPECT_TRUE(first.palette);
    EXPECT_EQ(changedRows(first).size(), 200u) << "the first picture is new everywhere";
    EXPECT_EQ(first.rows[199], (RowSpan{0, 319}));

    EXPECT_FALSE(history.compare(f, dac).any());

    f[screenOffset(0, 0)] = 1;
    f[screenOffset(319, 199)] = 2;
    f[screenOffset(7, 50)] = 3;
    f[screenOffset(200, 50)] = 3;
    EXPECT_EQ(changedRows(history.compare(f, dac)),
              (Rows{{0, {0, 0}}, {50, {7, 200}}, {199, {319, 319}}}));

    // Changed and changed back since the last compare: nothing new.
    f[screenOffset(5, 5)] = 9;
    f[screenOffset(5, 5)] = 0;
    dac[30] = 63;
    const FrameChanges& c = history.compare(f, dac);
    EXPECT_TRUE(c.palette);
    EXPECT_TRUE(changedRows(c).empty());
    EXPECT_FALSE(history.compare(f, dac).palette);
}

// The comparison works a word at a time: changes at every place within a word, across word and
// block edges and at both ends of a row, against a byte-by-byte reading of the same pictures.
TEST(FrameHistory, FindsEveryChangeWhereverItLiesInAWord) {
    std::mt19937 random(7);
    FrameHistory history;
    FrameBuffer was{}, now{};
    const DacPalette dac{};
    history.compare(was, dac);
    for (int round = 0; round < 400; ++round) {
        // A few runs of changed pixels, short and long, anywhere.
        const int runs = static_cast<int>(random() % 4);
        for (int r = 0; r < runs; ++r) {
            const std::size_t at = random() % now.size();
            const std::size_t length = 1 + random() % (random() % 2 ? 3 : 40);
            for (std::size_t i = at; i < std::min(now.size(), at + length); ++i)
                now[i] = static_cast<std::uint8_t>(now[i] + 1 + random() % 255);
        }
        EXPECT_EQ(history.differs(now, dac), was != now);
        const FrameChanges& c = history.compare(now, dac);
        for (int y = 0; y < 200; ++y) {
            RowSpan expected;
            std::uint32_t blocks = 0;
            for (int x = 0; x < 320; ++x) {
                if (was[screenOffset(x, y)] == now[screenOffset(x, y)]) continue;
                if (expected.empty()) expected.x0 = static_cast<std::uint16_t>(x);
                expected.x1 = static_cast<std::uint16_t>(x);
                blocks |= 1u << (x / 16);
            }
            ASSERT_EQ(c.rows[y], expected) << "row " << y << ", round " << round;
            ASSERT_EQ(c.blocks[y], blocks) << "row " << y << ", round " << round;
        }
        was = now;
        EXPECT_FALSE(history.differs(now, dac));
    }
}

TEST(Frame, ComparesOncePerRefreshAndOnlyWhenAsked) {
    FrameHistory history;
    FrameBuffer pixels{};
    const DacPalette dac{};
    FrameBuffer copy{}; // what a host keeps, brought up to date from the changes
    {
        const Frame refresh(pixels, dac, history);
        refresh.changes().apply(pixels, copy);
    }
    pixels[screenOffset(10, 10)] = 4;
    {
        const Frame refresh(pixels, dac, history);
        EXPECT_EQ(changedRows(refresh.changes()), (Rows{{10, {10, 10}}}));
        // Drawn on during the same refresh: the answer of that refresh stands.
        pixels[screenOffset(20, 20)] = 5;
        EXPECT_EQ(changedRows(refresh.changes()), (Rows{{10, {10, 10}}}));
        refresh.changes().apply(pixels, copy);
    }
    pixels[screenOffset(30, 30)] = 6;
    { const Frame unasked(pixels, dac, history); }
    pixels[screenOffset(40, 30)] = 7;
    {
        // Everything since the last refresh that asked.
        const Frame refresh(pixels, dac, history);
        EXPECT_EQ(changedRows(refresh.changes()), (Rows{{20, {20, 20}}, {30, {30, 40}}}));
        refresh.changes().apply(pixels, copy);
    }
    EXPECT_EQ(copy, pixels);
}

} // namespace
} // namespace blockshift::platform

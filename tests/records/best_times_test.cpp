/*
 * Checks the table of the ten best times: how the clock's time is ranked, inserted, named and
 * written as text. The game holds the times twice, as numbers in bestTimes and as digits in the
 * 210 bytes of bestTimesText, and formatBestTimes carries the first into the second. So the
 * insertion tests call findBestRank, insertBestTime, insertBlankName and formatBestTimes in that
 * order, then read the rows back from the text. enterBestTime is run whole, with its keys queued
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/best_times_text.hpp"
#include "input/rig.hpp"
#include "records/best_times.hpp"

namespace blockshift::records {
namespace {

using testing::Rig;

class BestTimes : public ::testing::Test {
  protected:
    Rig rig;
    // A reference into rig, so it has to be declared after it: members are initialised in the
    // order of declaration.
    Game& g = rig.g;

    BestTimes() { resetBestTimes(g); }

    void clock(std::uint16_t h, std::uint16_t m, std::uint16_t s) {
        g.clock.hours = h;
        g.clock.minutes = m;
        g.clock.seconds = s;
    }
    // Row 1, for example, starts at byte 21 and its name fills bytes 23 to 29, padded with blanks.
    std::string name(std::size_t row) const {
        const auto* p =
            g.records.bestTimesText.data() + row * data::kBestRowBytes + data::kBestNameAt;
        return std::string(p, p + 7);
    }
    std::string time(std::size_t row) const {
        const auto* p =
            g.records.bestTimesText.data() + row * data::kBestRowBytes + data::kBestTimeAt;
        return std::string(p, p + 8);
    }
    // Everything of the text but the names and the time digits.
    static void expectLayoutKept(const std::array<std::uint8_t, 210>& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t inRow = i % data::kBestRowBytes;
            const bool name = inRow >= 2 && inRow < 9;
            // Bytes 14 and 17 of a row lie between the pairs of digits and count as layout: in
            // "01.00.00" they are the dots.
            const bool digit = inRow >= 12 && inRow < 20 && inRow != 14 && inRow != 17;
            if (!name && !digit) {
                EXPECT_EQ(text[i], data::kBuiltInBestTimesText[i]) << "byte " << i;
            }
        }
    }
};

TEST_F(BestTimes, ResetInstallsTheDefaultsAndLeavesTheTimeTexts) {
    // The 7 goes over the first digit of row 0. That it outlasts the reset shows that the digits
    // follow the numbers only once formatBestTimes runs.
    g.records.bestTimesText[data::kBestTimeAt] = '7';
    resetBestTimes(g);
    EXPECT_EQ(time(0), "70.00.00");
    formatBestTimes(g);
    for (std::size_t row = 0; row < 10; ++row) EXPECT_EQ(name(row), "tesklar");
    EXPECT_EQ(time(0), "01.00.00");
    EXPECT_EQ(time(8), "09.00.00");
    EXPECT_EQ(time(9), "10.00.00");
    expectLayoutKept(g.records.bestTimesText);
}

TEST_F(BestTimes, RankIsTheNumberOfEntriesAtOrBelowTheTime) {
    struct Case {
        std::uint16_t h, m, s, rank;
    };
    // The defaults are whole hours from 1 to 10. An equal entry stays ahead: 1:00:00 gets rank 1,
    // the second row, while 0:59:59 gets 0. Rank 10 lies past the last row, so such a time has no
    // place.
    const Case cases[] = {
        {0, 0, 0, 0},   {0, 0, 42, 0},  {0, 59, 59, 0}, {1, 0, 0, 1},
        {1, 0, 1, 1},   {1, 59, 59, 1}, {5, 0, 0, 5},   {9, 59, 59, 9},
        {10, 0, 0, 10}, {10, 0, 1, 10}, {99, 0, 0, 10}, {11, 0, 0, 10},
    };
    for (const auto& c : cases) {
        clock(c.h, c.m, c.s);
        findBestRank(g);
        EXPECT_EQ(g.records.bestRank, c.rank) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(BestTimes, RankComparesMinutesAndSecondsWhenTheHoursAreEqual) {
    // Equal entries count one by one: 0:01:05 has 0:00:10, 0:01:00 and both 0:01:05 at or below
    // it, which gives 4. 2:29:59 gives 7, as its 59 seconds must not outweigh the smaller minutes
    // against 2:30:00.
    g.records.bestTimes = {{{0, 0, 10},
                            {0, 1, 0},
                            {0, 1, 5},
                            {0, 1, 5},
                            {0, 2, 0},
                            {1, 0, 0},
                            {1, 0, 0},
                            {2, 30, 0},
                            {2, 30, 1},
                            {3, 0, 0}}};
    struct Case {
        std::uint16_t h, m, s, rank;
    };
    const Case cases[] = {{0, 0, 9, 0},  {0, 0, 10, 1}, {0, 1, 4, 2},  {0, 1, 5, 4},
                          {0, 59, 0, 5}, {1, 0, 0, 7},  {2, 30, 0, 8}, {2, 29, 59, 7},
                          {3, 0, 0, 10}, {2, 59, 59, 9}};
    for (const auto& c : cases) {
        clock(c.h, c.m, c.s);
        findBestRank(g);
        EXPECT_EQ(g.records.bestRank, c.rank) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(BestTimes, InsertingAtTheTopMovesEveryRowDown) {
    g.records.bestTimesText[2 + 21 * 1] = 'x'; // row 1's name becomes "xesklar"
    clock(0, 0, 42);
    // The inserting calls are given no row; it comes from bestRank, so the rank has to be found
    // first.
    findBestRank(g);
    insertBestTime(g);
    insertBlankName(g);
    formatBestTimes(g);
    EXPECT_EQ(name(0), "       ");
    EXPECT_EQ(time(0), "00.00.42");
    EXPECT_EQ(name(2), "xesklar");
    EXPECT_EQ(time(1), "01.00.00");
    EXPECT_EQ(time(9), "09.00.00"); // 10:00:00 dropped out
    expectLayoutKept(g.records.bestTimesText);
}

TEST_F(BestTimes, InsertingAtTheLastRowReplacesOnlyIt) {
    // This marked name has to go: 9:30:00 comes after nine entries, so it takes the row of
    // 10:00:00 and nothing above moves.
    g.records.bestTimesText[2 + 21 * 9] = 'z';
    clock(9, 30, 0);
    findBestRank(g);
    ASSERT_EQ(g.records.bestRank, 9);
    insertBestTime(g);
    insertBlankName(g);
    formatBestTimes(g);
    EXPECT_EQ(name(8), "tesklar");
    EXPECT_EQ(name(9), "       ");
    EXPECT_EQ(time(8), "09.00.00");
    EXPECT_EQ(time(9), "09.30.00");
}

// Enter ends the name after three letters, the other four places are blank, and no key is left in
// the mailbox for whatever reads it next.
TEST_F(BestTimes, EnterBestTimeTakesTheNameOfARankedTime) {
    clock(0, 3, 7);
    rig.type({testing::typed('a'), testing::typed('n'), testing::typed('n'), testing::kEnter});
    enterBestTime(g);
    EXPECT_EQ(g.records.bestRank, 0);
    EXPECT_EQ(name(0), "ann    ");
    EXPECT_EQ(time(0), "00.03.07");
    EXPECT_EQ(name(1), "tesklar");
    EXPECT_EQ(g.keyboard.keyMailbox, 0);
}

TEST_F(BestTimes, EnterBestTimeShowsAndWaitsWhenNothingIsEntered) {
    struct Case {
        std::uint16_t h, m, s;
        bool clockOff;
        const char* what;
    };
    // The first two times miss the table with rank 10. The third, one second, would come first and
    // is kept out only by the clock being off.
    const Case cases[] = {
        {10, 0, 0, false, "equal to the tenth"},
        {99, 0, 0, false, "player 2 out of time"},
        {0, 0, 1, true, "clock switched off"},
    };
    for (const auto& c : cases) {
        resetBestTimes(g);
        clock(c.h, c.m, c.s);
        g.play.clockOff = c.clockOff ? kOn : kOff;
        const auto before = g.records.bestTimes;
        // The key comes late on purpose: a refresh count below its own at the return would mean
        // that enterBestTime had not waited.
        const std::uint64_t key = rig.type({testing::typed('q')}, 20);
        enterBestTime(g);
        EXPECT_GE(rig.refresh(), key) << c.what;
        EXPECT_EQ(g.records.bestTimes, before) << c.what;
        EXPECT_EQ(name(0), "tesklar") << c.what;
        EXPECT_EQ(time(9), "10.00.00") << c.what;
    }
}

// Only the number is changed here, so the new digits must come from showBestTimes itself.
TEST_F(BestTimes, ShowBestTimesWritesTheTimesBeforeDrawing) {
    g.records.bestTimes[3] = {12, 34, 56};
    showBestTimes(g);
    EXPECT_EQ(time(3), "12.34.56");
}

} // namespace
} // namespace blockshift::records

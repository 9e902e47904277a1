/*
 * Steps the game clock by hand and checks its time, digits and effects on the turn. A clock second
 * is eighteen calls of clockStep, counted down in tickDivider; the time then moves up, or down in
 * player 2's turn, and the six digits are rewritten. A countdown that steps again at zero sets
 * timedOut and finishes the game. Two further tests run the clock through the timer interrupt and
 * check where drawClock puts the digits.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/clock.hpp"
#include "input/rig.hpp"

namespace blockshift::game {
namespace {

using testing::Rig;

struct Time {
    std::uint16_t h, m, s;
    friend bool operator==(const Time&, const Time&) = default;
};

// Lets GoogleTest print a readable time when a comparison fails; the parts are not padded, so one
// minute appears as 0:1:0.
std::ostream& operator<<(std::ostream& os, const Time& t) {
    return os << t.h << ':' << t.m << ':' << t.s;
}

class Clock : public ::testing::Test {
  protected:
    Rig rig;
    Game& g = rig.g;

    void set(Time t) {
        g.clock.hours = t.h;
        g.clock.minutes = t.m;
        g.clock.seconds = t.s;
    }
    Time now() const { return {g.clock.hours, g.clock.minutes, g.clock.seconds}; }
    // With a full divider the time changes on the last of these calls, and the divider is full
    // again afterwards, so calls can follow one another.
    void oneClockSecond() {
        for (int i = 0; i < kTicksPerClockSecond; ++i) clockStep(g);
    }
    // Call it before set or any planted divider value, since it starts the turn with a whole
    // second ahead.
    void startTurn(bool playerTwo) {
        g.play.clockRunning = kOn;
        if (playerTwo) {
            g.play.twoPlayer = kOn;
            g.play.playerTwoTurn = kOn;
        }
        g.clock.tickDivider = kTicksPerClockSecond;
    }
};

TEST_F(Clock, CountsUpAndWritesTheDigits) {
    struct Case {
        Time from, to;
        std::array<std::uint8_t, 6> digits;
    };
    // The cases cover the carry into minutes and into hours, and the wrap from 99:59:59 to zero.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 0, 0, 0, 1}},
        {{0, 0, 59}, {0, 1, 0}, {0, 0, 0, 1, 0, 0}},
        {{0, 59, 59}, {1, 0, 0}, {0, 1, 0, 0, 0, 0}},
        {{12, 34, 56}, {12, 34, 57}, {1, 2, 3, 4, 5, 7}},
        {{99, 59, 59}, {0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    startTurn(false);
    for (const auto& c : cases) {
        set(c.from);
        oneClockSecond();
        EXPECT_EQ(now(), c.to) << "from " << c.from;
        EXPECT_EQ(g.clock.clockDigits, c.digits) << "from " << c.from;
    }
}

TEST_F(Clock, CountsDownInPlayerTwosTurnAndTimesOutOnTheSecondAfterZero) {
    startTurn(true);
    set({0, 0, 3});
    g.play.gamePhase = kRunning;
    for (Time t : {Time{0, 0, 2}, Time{0, 0, 1}, Time{0, 0, 0}}) {
        oneClockSecond();
        EXPECT_EQ(now(), t);
        EXPECT_EQ(g.play.timedOut, kOff);
        EXPECT_EQ(g.play.gamePhase, kRunning);
    }
    // Reaching zero is not yet a timeout: from three seconds, the third step shows 0:0:0 and the
    // fourth ends the turn.
    oneClockSecond();
    EXPECT_EQ(now(), (Time{0, 0, 0}));
    EXPECT_EQ(g.play.timedOut, kOn);
    EXPECT_EQ(g.play.gamePhase, kFinished);
}

TEST_F(Clock, CountingDownBorrowsFromMinutesAndHours) {
    startTurn(true);
    set({1, 0, 0});
    oneClockSecond();
    EXPECT_EQ(now(), (Time{0, 59, 59}));
    EXPECT_EQ(g.clock.clockDigits, (std::array<std::uint8_t, 6>{0, 0, 5, 9, 5, 9}));
    set({0, 1, 0});
    oneClockSecond();
    EXPECT_EQ(now(), (Time{0, 0, 59}));
}

TEST_F(Clock, TwoPlayerModeCountsUpInPlayerOnesTurn) {
    startTurn(false);
    // The mode alone does not reverse the clock; playerTwoTurn is still off, so it counts up.
    g.play.twoPlayer = kOn;
    set({0, 0, 0});
    oneClockSecond();
    EXPECT_EQ(now(), (Time{0, 0, 1}));
}

TEST_F(Clock, AClockSecondIsEighteenTicksAndTheFirstAfterAHandOverIsWhole) {
    startTurn(true);
    set({0, 5, 0});
    // Seventeen ticks must leave the time alone; the eighteenth changes it and reloads the
    // divider.
    for (int i = 1; i < kTicksPerClockSecond; ++i) {
        clockStep(g);
        ASSERT_EQ(now(), (Time{0, 5, 0})) << "tick " << i;
    }
    clockStep(g);
    EXPECT_EQ(now(), (Time{0, 4, 59}));
    EXPECT_EQ(g.clock.tickDivider, kTicksPerClockSecond);
}

TEST_F(Clock, ClockOffFreezesEverythingSoPlayerTwoCannotTimeOut) {
    startTurn(true);
    g.play.clockOff = kOn;
    // With the clock on, the fifth tick would complete a second at zero and time the turn out, so
    // 100 ticks without effect show that the switch stops the divider too.
    g.clock.tickDivider = 5;
    set({0, 0, 0});
    g.play.gamePhase = kRunning;
    for (int i = 0; i < 100; ++i) clockStep(g);
    EXPECT_EQ(g.clock.tickDivider, 5);
    EXPECT_EQ(now(), (Time{0, 0, 0}));
    EXPECT_EQ(g.play.timedOut, kOff);
    EXPECT_EQ(g.play.gamePhase, kRunning);
}

TEST_F(Clock, APauseKeepsTheSecondInProgress) {
    startTurn(false);
    set({0, 0, 7});
    for (int i = 0; i < 10; ++i) clockStep(g);
    g.play.clockRunning = kOff;
    for (int i = 0; i < 50; ++i) clockStep(g);
    // Ten ticks bring the divider from 18 to 8, and the 50 ticks while stopped do not count. Seven
    // more leave it at 1, and the eighth completes the second.
    EXPECT_EQ(g.clock.tickDivider, kTicksPerClockSecond - 10);
    g.play.clockRunning = kOn;
    for (int i = 0; i < 7; ++i) clockStep(g);
    EXPECT_EQ(now(), (Time{0, 0, 7}));
    clockStep(g);
    EXPECT_EQ(now(), (Time{0, 0, 8}));
}

TEST_F(Clock, DigitsStayWithinTheTenImagesForAnyHourCount) {
    startTurn(false);
    set({250, 59, 59}); // only ever set from outside
    oneClockSecond();
    // The digits select one of ten images, so an hour count with a tens part of 25 must not get
    // through.
    for (std::uint8_t d : g.clock.clockDigits) EXPECT_LE(d, 9);
}

TEST_F(Clock, RunsOnTheTimerTickThroughTheVector) {
    startTurn(false);
    set({0, 0, 0});
    // 18 * 61 = 1098 ticks make 61 clock seconds, which is 0:1:1.
    rig.runTicks(18 * 61);
    EXPECT_EQ(now(), (Time{0, 1, 1}));
}

TEST_F(Clock, DrawClockPutsTheThreePairsAtTheirPlaces) {
    // Each digit image a solid block of its own colour 100 + d.
    for (std::uint16_t d = 0; d < 10; ++d)
        for (unsigned y = 0; y < 12; ++y)
            for (unsigned x = 0; x < 8; ++x)
                g.pictures.tileSheet[screenOffset(128 + 16 * d + x, 139 + y)] =
                    static_cast<std::uint8_t>(100 + d);
    // Six different digits, so that two places exchanged would show.
    g.clock.clockDigits = {1, 2, 3, 4, 5, 6};
    drawClock(g);
    const struct {
        unsigned x;
        std::uint8_t digit;
    } expected[] = {{32, 1}, {40, 2}, {56, 3}, {64, 4}, {80, 5}, {88, 6}};
    const FrameBuffer& screen = g.screen();
    for (const auto& e : expected) {
        // Checks the top left and bottom right pixels of each 8 by 12 image: the digit 3 has
        // colour 103 and must cover x 56 to 63, y 52 to 63.
        EXPECT_EQ(screen[screenOffset(e.x, 52)], 100 + e.digit) << "x " << e.x;
        EXPECT_EQ(screen[screenOffset(e.x + 7, 63)], 100 + e.digit) << "x " << e.x;
    }
    EXPECT_EQ(screen[screenOffset(48, 52)], 0); // between the pairs
    EXPECT_EQ(screen[screenOffset(32, 64)], 0); // below
}

} // namespace
} // namespace blockshift::game

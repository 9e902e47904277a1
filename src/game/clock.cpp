/*
 * Keeps the game clock, driven by the timer tick and drawn separately by the display loops.
 * tickHandler leads to clockStep, which changes the time once per 18 counted ticks and splits it
 * into clockDigits; drawClock only reads those digits. Code that sets the time directly must call
 * splitClock for the change to show.
 */
#include "game/clock.hpp"

#include "display/digits.hpp"
#include "state/game.hpp"
#include "input/keyboard.hpp"

namespace blockshift::game {

namespace {

constexpr std::uint16_t kSecondsPairAt = screenOffset(80, 52);
constexpr std::uint16_t kMinutesPairAt = screenOffset(56, 52);
constexpr std::uint16_t kHoursPairAt = screenOffset(32, 52);

// Borrows from the next larger unit: 1:00:00 becomes 0:59:59. The caller must have ruled out
// 0:00:00.
void countDown(ClockState& c) {
    if (c.seconds != 0) {
        --c.seconds;
        return;
    }
    c.seconds = 59;
    if (c.minutes != 0) {
        --c.minutes;
        return;
    }
    c.minutes = 59;
    --c.hours; // never below 0: 0:00:00 ends the turn before this point
}

// Carries upwards and wraps after 99:59:59 to 0:00:00, as the hours have two digits only.
void countUp(ClockState& c) {
    if (++c.seconds < 60) return;
    c.seconds = 0;
    if (++c.minutes < 60) return;
    c.minutes = 0;
    if (++c.hours >= 100) c.hours = 0;
}

// Two digits of a clock counter; an hour count set from outside can never ask for an
// eleventh digit image.
void splitClockValue(std::uint16_t value, std::uint8_t* two) {
    display::splitTwoDigits(static_cast<std::uint16_t>(value % 100), two);
}

} // namespace

void tickHandler(Game& g) {
    ++g.clock.tickCount;
    input::translateKey(g);
    clockStep(g);
}

void tickVector(void* game) {
    tickHandler(*static_cast<Game*>(game));
}

void clockStep(Game& g) {
    ClockState& c = g.clock;
    if (g.play.clockOff != kOff) return;
    if (g.play.clockRunning == kOff) return;
    // The divider moves only while the clock runs, so a halt keeps the part of a second already
    // counted. It must start above 0.
    if (--c.tickDivider != 0) return;
    c.tickDivider = kTicksPerClockSecond;

    if (g.play.twoPlayer != kOff && g.play.playerTwoTurn != kOff) {
        if (c.hours == 0 && c.minutes == 0 && c.seconds == 0) {
            // The clock stays at 0:00:00; the new phase is what tells the running loop to stop.
            g.play.timedOut = kOn;
            g.play.gamePhase = kFinished;
        } else {
            countDown(c);
        }
    } else {
        countUp(c);
    }

    splitClock(g);
}

void splitClock(Game& g) {
    ClockState& c = g.clock;
    splitClockValue(c.seconds, &c.clockDigits[4]);
    splitClockValue(c.minutes, &c.clockDigits[2]);
    splitClockValue(c.hours, &c.clockDigits[0]);
}

void drawClock(Game& g) {
    const auto& d = g.clock.clockDigits;
    display::drawDigitPair(g, d[4], d[5], kSecondsPairAt);
    display::drawDigitPair(g, d[2], d[3], kMinutesPairAt);
    display::drawDigitPair(g, d[0], d[1], kHoursPairAt);
}

} // namespace blockshift::game

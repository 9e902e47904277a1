#pragma once
// The timer-tick handler and the game clock it steps.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::game {

// Ticks per clock second: at the PC timer's 18.2065 Hz a clock second is about 0.989 s.
constexpr std::uint16_t kTicksPerClockSecond = 18;

// Runs once per timer tick: the tick count, one keystroke, one clock step.
void tickHandler(Game& g);
// The interrupt 1Ch entry point; `game` is the Game the vector was installed with.
void tickVector(void* game);

// Counts up, or down in player 2's turn, where a second at 0:00:00 ends the turn.
void clockStep(Game& g);
// Sets the six clockDigits from the clock's hours, minutes and seconds.
void splitClock(Game& g);
// Draws the six clockDigits as three digit pairs, seconds first.
void drawClock(Game& g);

} // namespace blockshift::game

#pragma once
// The program entry: start-up, the game, shut-down.
namespace blockshift {
struct Game;
}

namespace blockshift::game {

// Runs the whole program on g's PC and returns the process's exit code, 0.
int programEntry(Game& g);
// The program once its two sheets are loaded: graphics mode, the game, text mode. When the
// host stops it (platform::HostStop), both vectors are given back before the stop goes on.
void runProgram(Game& g);

// Saves the timer-tick and Ctrl-Break vectors found at start-up, then points interrupt 1Ch at
// the tick handler and 1Bh at ignoreBreak.
void hookInterrupts(Game& g);
// Gives interrupt 1Ch back to the handler found at start-up.
void unhookTick(Game& g);
// Gives interrupt 1Bh back to the handler found at start-up, so nothing leads into the game
// once it has ended.
void unhookBreak(Game& g);
// The Ctrl-Break handler: returns at once, so Ctrl-Break changes nothing.
void ignoreBreak(void* context);

} // namespace blockshift::game

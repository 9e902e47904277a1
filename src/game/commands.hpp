#pragma once
// The fourteen commands of the control panel: read in the idle phase from a button click or a
// key, and carried out by one dispatcher that the in-play controls use as well.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::game {

enum Command : std::uint16_t {
    kNoCommand = 0,
    kCommandLevel1 = 1, // 1 to 4: the four levels
    kCommandLevel4 = 4,
    kCommandStartStop = 5,
    kCommandClock = 6,
    kCommandScrambleUp = 7,
    kCommandScrambleDown = 8,
    kCommandPractice = 9,
    kCommandTwoPlayer = 10,
    kCommandQuit = 11,
    kCommandBestTimes = 12,
    kCommandSave = 13,
    kCommandLoad = 14,
};

constexpr std::uint16_t kMaxScrambleCount = 9999;
constexpr std::uint16_t kDefaultScrambleCount = 10;
// Frames a scramble-count button stays pressed, so a held button repeats about every 24 frames.
constexpr std::uint16_t kScrambleRepeatFrames = 23;

// The command of a mailbox code in the idle phase, or kNoCommand.
std::uint16_t commandOfKey(std::uint8_t code);

// currentBoard becomes the level's target scrambled by scrambleCount random moves.
void newScramble(Game& g);

// One pass of the idle loop: a click on a button (mouse mode) or a key (keyboard mode).
void readCommand(Game& g);
// Carries out pendingCommand; called with the pointer off the screen.
void dispatchCommand(Game& g);

} // namespace blockshift::game

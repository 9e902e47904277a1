/*
 * Turns clicks and keys into command numbers and carries them out. readCommand picks the mouse or
 * keyboard reader by inputMode; either one stores the command in pendingCommand and calls
 * dispatchCommand, which also accepts commands stored by other callers. lastCommand links the
 * dispatcher back to the mouse reader: a command recorded there is not given again while the
 * button stays held. Changes of phase are only stored in gamePhase for the loops to act on.
 */
#include "game/commands.hpp"

#include "core/level_table.hpp"
#include "core/scrambler.hpp"
#include "data/zones.hpp"
#include "display/blitters.hpp"
#include "display/board_views.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "state/game.hpp"
#include "game/level_setup.hpp"
#include "input/keyboard.hpp"
#include "input/pointer.hpp"
#include "input/text_entry.hpp"
#include "records/best_times.hpp"
#include "records/save_dialogs.hpp"

namespace blockshift::game {

// Letters match in lower case only.
std::uint16_t commandOfKey(std::uint8_t code) {
    switch (code) {
    case '1':
        return 1;
    case '2':
        return 2;
    case '3':
        return 3;
    case '4':
        return 4;
    case input::kCodeSpace:
        return kCommandStartStop;
    case 't':
        return kCommandClock;
    case input::kCodePlus:
        return kCommandScrambleUp;
    case input::kCodeMinus:
        return kCommandScrambleDown;
    case 'd':
        return kCommandPractice;
    case 'p':
        return kCommandTwoPlayer;
    case input::kCodeEscape:
        return kCommandQuit;
    case 'h':
        return kCommandBestTimes;
    case 's':
        return kCommandSave;
    case 'l':
        return kCommandLoad;
    default:
        return kNoCommand;
    }
}

namespace {

void readCommandByMouse(Game& g) {
    auto& play = g.play;
    auto& pointer = g.pointer;
    if (!pointer.leftButton) {
        play.lastCommand = kNoCommand;
        play.pendingCommand = kNoCommand;
        return;
    }
    // The press is used up here, so a later pass sees the button only if it has been reported
    // again.
    pointer.leftButton = 0;
    std::uint16_t command = kNoCommand;
    // The order of hotZones fixes the command numbers: entry 0 is command 1. Where zones overlap,
    // the first one wins.
    for (std::uint16_t k = 1; k <= data::hotZones.size(); ++k) {
        if (pointInRect(data::hotZones[k - 1], pointer.pointerX, pointer.pointerY)) {
            command = k;
            break;
        }
    }
    if (command == kNoCommand) {
        play.lastCommand = kNoCommand;
        play.pendingCommand = kNoCommand;
        return;
    }
    // A held button gives its command once; dragging onto another button gives that one.
    if (play.lastCommand == command) {
        play.pendingCommand = kNoCommand;
        return;
    }
    play.pendingCommand = command;
    dispatchCommand(g);
}

void readCommandByKey(Game& g) {
    const std::uint16_t command = commandOfKey(g.keyboard.keyMailbox);
    if (command == kNoCommand) return;
    g.play.pendingCommand = command;
    // Emptied before the dispatch, so the key is neither left for the waits inside a command nor
    // read again on the next pass. A code without a command stays in the mailbox.
    g.keyboard.keyMailbox = 0;
    dispatchCommand(g);
}

void changeScrambleCount(Game& g, std::uint16_t command) {
    auto& count = g.puzzle.scrambleCount;
    // The count stops at 0 and 9999 without wrapping, but a press at either limit still makes a
    // fresh scramble.
    if (command == kCommandScrambleUp && count != kMaxScrambleCount) ++count;
    if (command == kCommandScrambleDown && count != 0) --count;
    display::drawButton(g, command, kOn);
    display::showCounter(g, count);
    newScramble(g);
    // The wait sets the pace of a held button, since this command is not recorded in lastCommand
    // and so repeats.
    input::waitFrames(g, kScrambleRepeatFrames);
    display::drawSmallView(g, g.puzzle.currentBoard);
    display::drawButton(g, g.play.pendingCommand, kOff);
}

} // namespace

void newScramble(Game& g) {
    // Starting from the target makes scrambleCount count from the solved board instead of adding
    // to the previous scramble; a count of 0 asks for no moves.
    core::loadTarget(g.puzzle.currentBoard, g.puzzle.levelIndex);
    core::scrambleBoard(g.puzzle.currentBoard, g.puzzle.levelIndex, g.puzzle.scrambleCount,
                        g.puzzle.random, g.clock.tickCount);
}

void readCommand(Game& g) {
    if (g.pointer.inputMode)
        readCommandByMouse(g);
    else
        readCommandByKey(g);
}

void dispatchCommand(Game& g) {
    auto& play = g.play;
    // Copied once, so the button released at the end is the one pressed at the start even if a
    // called routine changes pendingCommand.
    const std::uint16_t command = play.pendingCommand;
    switch (command) {
    case 1:
    case 2:
    case 3:
    case 4:
        // Choosing the current level does nothing, which also stops a held level button from
        // setting the level up again, as lastCommand is not set here.
        if (g.puzzle.levelIndex == command - 1) return;
        display::drawButton(g, command, kOn);
        // Level 2 is index 1. The index must be stored first, because setUpLevel installs the
        // level it names.
        g.puzzle.levelIndex = static_cast<std::uint16_t>(command - 1);
        setUpLevel(g);
        return;
    case kCommandStartStop:
        play.lastCommand = command;
        if (play.gamePhase != kIdle) {
            // A stop ends the turn and the match: the clock must not count down in the idle
            // phase and end a turn nobody plays.
            play.gamePhase = kIdle;
            play.clockRunning = kOff;
            play.playerTwoTurn = kOff;
            display::drawButton(g, command, kOff);
        } else {
            // Only the phase is set here; clockRunning is left as it was.
            play.gamePhase = kRunning;
            display::drawButton(g, command, kOn);
        }
        return;
    case kCommandClock:
        play.lastCommand = command;
        // Flipping all bits means a second press restores the earlier value, and the button shows
        // clockOff itself, so it is lit while the clock is off.
        play.clockOff = static_cast<std::uint16_t>(~play.clockOff);
        display::drawButton(g, command, play.clockOff);
        return;
    case kCommandScrambleUp:
    case kCommandScrambleDown:
        changeScrambleCount(g, command);
        return;
    case kCommandPractice:
        play.lastCommand = command;
        // Any phase other than idle counts as active, so this command then returns to idle instead
        // of switching to practice.
        if (play.gamePhase != kIdle) {
            play.gamePhase = kIdle;
            display::drawButton(g, command, kOff);
        } else {
            play.gamePhase = kPractice;
            display::drawButton(g, command, kOn);
        }
        return;
    case kCommandTwoPlayer:
        play.lastCommand = command;
        // Changing the mode drops a second turn in progress, so the clock cannot go on counting
        // down for player 2.
        play.playerTwoTurn = kOff;
        play.twoPlayer = static_cast<std::uint16_t>(~play.twoPlayer);
        display::drawButton(g, command, play.twoPlayer);
        return;
    case kCommandQuit:
        play.lastCommand = command;
        // Quitting takes two commands: the first arms it and lights the button, the second ends
        // the game. By mouse the button must be released in between, as lastCommand holds back a
        // repeat. No other command here disarms it.
        if (play.quitArmed) {
            play.gamePhase = kQuit;
        } else {
            play.quitArmed = kOn;
            display::drawButton(g, command, kOn);
        }
        return;
    case kCommandBestTimes:
        play.lastCommand = command;
        display::drawButton(g, command, kOn);
        // The area must be saved before the table is drawn over it, and is put back only after the
        // key or click.
        display::saveDialogArea(g);
        records::showBestTimes(g);
        input::waitKeyOrClick(g);
        display::restoreDialogArea(g);
        display::drawButton(g, command, kOff);
        return;
    case kCommandSave:
        play.lastCommand = command;
        display::drawButton(g, command, kOn);
        records::saveGame(g);
        display::drawButton(g, command, kOff);
        return;
    case kCommandLoad:
        play.lastCommand = command;
        display::drawButton(g, command, kOn);
        records::loadGame(g);
        display::drawButton(g, command, kOff);
        return;
    default:
        return;
    }
}

} // namespace blockshift::game

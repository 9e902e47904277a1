/*
 * Frames the game between taking over two interrupt vectors and giving them back. The hooks must
 * be in place before the input device is chosen, because that step waits for key codes which the
 * tick handler delivers. Both the normal end and a host stop pass through the two unhook
 * functions.
 */
#include "game/program.hpp"

#include "display/pictures.hpp"
#include "display/video.hpp"
#include "game/clock.hpp"
#include "state/game.hpp"
#include "game/level_setup.hpp"
#include "game/state_machine.hpp"
#include "input/device_choice.hpp"
#include "input/pointer.hpp"

namespace blockshift::game {

void ignoreBreak(void*) {}

void hookInterrupts(Game& g) {
    g.startup.savedTickVector = g.pc.getVector(platform::kTimerTickVector);
    g.startup.savedBreakVector = g.pc.getVector(platform::kCtrlBreakVector);
    // The handler receives the address of g, so this vector must be given back before g is
    // destroyed.
    g.pc.setVector(platform::kTimerTickVector, {&tickVector, &g});
    g.pc.setVector(platform::kCtrlBreakVector, {&ignoreBreak, nullptr});
}

void unhookTick(Game& g) {
    g.pc.setVector(platform::kTimerTickVector, g.startup.savedTickVector);
}

void unhookBreak(Game& g) {
    g.pc.setVector(platform::kCtrlBreakVector, g.startup.savedBreakVector);
}

void runProgram(Game& g) {
    display::enterGraphicsMode(g);
    hookInterrupts(g);
    try {
        input::chooseInputDevice(g);
        setUpLevel(g);
        runGame(g);
    } catch (const platform::HostStop&) {
        // The host ends the program (its window closed): leave no vector leading into this
        // Game, which is about to go away.
        unhookTick(g);
        unhookBreak(g);
        throw;
    }
    input::resetMouseDriver(g);
    unhookTick(g);
    unhookBreak(g);
    display::enterTextMode(g);
}

int programEntry(Game& g) {
    // Done before any vector is changed, so a failure here leaves nothing to undo.
    display::loadSheets(g);
    runProgram(g);
    return 0;
}

} // namespace blockshift::game

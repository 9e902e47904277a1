#pragma once
// Run scripts: one command a line, `#` starts a comment; `wait` is the only command that lets
// display refreshes pass, every other one happens at the refresh the waits before it reach.
// A recording of the desktop program is such a script too; it places input finer, after the
// timer ticks that came between two refreshes (`wait N ticks`), sets the BIOS shift flags and
// the mouse buttons as they were (`shift`, `buttons`), and notes the refreshes a stall skipped
// (`skip N`), Ctrl-Break (`break`) and the window's closing (`quit`).
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "run/keys.hpp"

namespace blockshift::run {

enum class ActionKind {
    Key,
    Move,
    ButtonDown,
    ButtonUp,
    Shot,
    Dump,
    State,
    Shift,
    Buttons,
    Break,
    Quit
};

struct Action {
    ActionKind kind{};
    std::uint64_t refresh = 0;
    std::uint64_t tick = 0; // after the refresh, the timer ticks that come before the action
    int line = 0;           // in the script, for messages
    ScriptKey key{};        // Key
    int x = 0, y = 0;       // Move
    std::uint8_t button{};  // ButtonDown, ButtonUp: bit 0 left, bit 1 right; Buttons: all held
    std::uint8_t shift{};   // Shift: the BIOS shift flags
    std::string file;       // Shot, Dump, State
};

struct Script {
    std::vector<Action> actions;  // in script order, so refreshes never decrease
    std::uint64_t endRefresh = 0; // the refresh the script's last wait reaches
    std::uint64_t endTick = 0;    // and the ticks after it
    // Refresh slots skipped after refresh R (before refresh R + 1 is presented), by R.
    std::map<std::uint64_t, std::uint64_t> skips;
};

// Parses the whole script; on an error `error` says "line N: what" and the result is empty.
bool parseScript(std::istream& in, Script& script, std::string& error);

} // namespace blockshift::run

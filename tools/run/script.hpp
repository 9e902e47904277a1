#pragma once
// Run scripts: one command a line, `#` starts a comment; `wait` is the only command that lets
// display refreshes pass, every other one happens at the refresh the waits before it reach.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "run/keys.hpp"

namespace blockshift::run {

enum class ActionKind { Key, Move, ButtonDown, ButtonUp, Shot, Dump, State };

struct Action {
    ActionKind kind{};
    std::uint64_t refresh = 0;
    int line = 0;          // in the script, for messages
    ScriptKey key{};       // Key
    int x = 0, y = 0;      // Move
    std::uint8_t button{}; // ButtonDown, ButtonUp: bit 0 left, bit 1 right
    std::string file;      // Shot, Dump, State
};

struct Script {
    std::vector<Action> actions;  // in script order, so refreshes never decrease
    std::uint64_t endRefresh = 0; // the refresh the script's last wait reaches
};

// Parses the whole script; on an error `error` says "line N: what" and the result is empty.
bool parseScript(std::istream& in, Script& script, std::string& error);

} // namespace blockshift::run

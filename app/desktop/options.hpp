#pragma once
// The desktop game's command line. The game itself takes none: these choose the folder it
// plays in and how its window starts, before it starts.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace blockshift::app {

struct Options {
    std::filesystem::path directory; // --dir DIR; empty: the per-user folder
    bool fullScreen = false;         // --fullscreen
    bool integerScale = false;       // --scale integer (else --scale sharp, the default)
    std::filesystem::path record;    // --record FILE: writes a recording of the game to FILE
    std::filesystem::path replay;    // --replay FILE: plays the recording in FILE
};

enum class Action { play, help, version, error };

struct ParsedOptions {
    Action action = Action::play;
    Options options;
    std::string error; // the one line of an Action::error
};

// `args` without the program's name.
ParsedOptions parseOptions(std::span<const char* const> args);

extern const std::string_view kSynopsis; // the usage lines
// What the program and each option do, for --help: `window` what it plays in, `withoutDir` the
// lines (indented as the options' are) that end --dir's paragraph with the folder played in
// without it, which differs from system to system.
std::string details(std::string_view window, std::string_view withoutDir);
extern const std::string kDetails; // the desktop game's

} // namespace blockshift::app

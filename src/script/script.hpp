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
#include <memory>
#include <string>
#include <vector>

#include "script/keys.hpp"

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

// A line longer than this is refused: no command needs it, and a file without newlines (a
// device, a picture given by mistake) must not be read whole in search of one.
constexpr std::size_t kMaxLineBytes = 4096;
// A stall longer than a week at the VGA's 70.086 Hz is no stall a recording can hold.
constexpr std::uint64_t kMaxSkippedRefreshes = 42'400'000;
// Lines in a row that neither give a command nor let a refresh pass (comments, `wait 0`, waits
// in ticks): far more than any recording or script needs, and a bound on how long such lines
// can hold one refresh.
constexpr std::uint64_t kMaxIdleLines = 1 << 16;

// Reads a script as it is played, a line at a time, so that a long recording never lies in
// memory whole: the actions of the lines read so far, not yet taken, stand in script(), with
// the skips and the end that the waits have reached.
//
// The last line of a recording cut off by a full disk or a crash ends without a newline and
// mostly is no command: such a line is left out with a warning, and the script ends before it.
// A last line without a newline that is a command counts, as in a script written by hand.
class ScriptReader {
  public:
    explicit ScriptReader(std::istream& in);
    ~ScriptReader();

    // Reads and parses the next line; false when there is none (the end, or an error).
    bool readLine();
    bool ended() const { return ended_; }
    // "line N: what" of a line that is no command, "line N is too long ...", or "read error:
    // reason"; empty when the script has none (so far).
    const std::string& error() const { return error_; }
    // The warning about a cut last line, once that has been read.
    const std::string& warning() const { return warning_; }
    // What has been read and not taken; Script::endRefresh and endTick are final once ended().
    Script& script() { return script_; }
    // The timer ticks after script().endRefresh that the waits read so far have reached.
    std::uint64_t ticks() const;
    // The bytes of the lines read so far, newlines included.
    std::uint64_t bytesRead() const { return bytes_; }

  private:
    class Parser;
    std::istream& in_;
    Script script_;
    std::unique_ptr<Parser> parser_;
    int number_ = 0;
    std::uint64_t bytes_ = 0;
    std::uint64_t idleLines_ = 0;   // in a row, with neither a command nor a refresh passing
    std::uint64_t lineRefresh_ = 0; // the refresh the waits had reached before them
    bool ended_ = false;
    std::string error_, warning_;
};

// How far a check reads. A run that ends at a refresh limit plays no line whose waits reach
// past it; and before a window opens, a long recording is checked only as far as a moment's
// reading goes (the rest is checked as it plays).
struct CheckReach {
    std::uint64_t refreshes = ~std::uint64_t{0};
    std::uint64_t bytes = ~std::uint64_t{0};
};

struct ScriptCheck {
    std::string error;     // "" when every line read is a command
    std::string warning;   // about a cut last line
    bool captures = false; // whether the lines read hold a shot or a dump
    bool whole = false;    // whether the check read to the end (or to a bad line)
};

// Reads a script as far as `reach` to check it, keeping nothing of it.
ScriptCheck checkScript(std::istream& in, CheckReach reach = {});
// The same to its end: "" or the error, with the warning and whether it captures.
std::string checkScript(std::istream& in, std::string& warning, bool& captures);

// Parses the whole script; on an error `error` says "line N: what" and the result is empty.
// `warning`, when given, receives the warning about a cut last line.
bool parseScript(std::istream& in, Script& script, std::string& error,
                 std::string* warning = nullptr);

} // namespace blockshift::run

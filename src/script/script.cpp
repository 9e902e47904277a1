/*
 * Turns the text of a run script into timed actions, one line at a time. ScriptReader pulls a line
 * from the stream buffer and hands it to its Parser, which adds to the reader's Script and reports
 * through the reader's error text. Waits move the script's end, and an action is stamped with the
 * refresh and tick the end has reached, so the order of the lines is the timeline. A bad line ends
 * the reading for good, except for a last line without a newline, which is taken back and becomes
 * a warning. parseScript keeps the whole script; checkScript drops actions as it goes, so a long
 * script needs little memory.
 */
#include "script/script.hpp"

#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>
#include <tuple>

namespace blockshift::run {

namespace {

// A click holds the button down for two refreshes.
constexpr std::uint64_t kClickRefreshes = 2;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // A line from a CRLF file still carries its '\r', as only the '\n' is taken off when it is
    // read; left in place it would become part of the last word.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word of `rest`.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    // Empty when nothing is left, which the callers treat as a missing argument. The blank after
    // the word stays in `rest`; `type` relies on that.
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The whole word has to be a number that fits T: "12x" and an overflowing value are refused. A
// minus sign passes only for a signed T, so "wait -1" fails here while "move -1 5" gets as far as
// the range check.
template <typename T> bool parseNumber(std::string_view word, T& value) {
    if (word.empty()) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

// A word of a bad line, as the message quotes it: at most a short prefix.
std::string quote(std::string_view word) {
    constexpr std::size_t kQuoted = 40;
    if (word.size() <= kQuoted) return "'" + std::string(word) + "'";
    return "'" + std::string(word.substr(0, kQuoted)) + "...'";
}

// The values are the bits of kButtonNames, left 1 and right 2. On failure `button` keeps its
// value.
bool parseButton(std::string_view word, std::uint8_t& button) {
    if (word == "left")
        button = 1;
    else if (word == "right")
        button = 2;
    else
        return false;
    return true;
}

} // namespace

// Carries out one line at a time on the reader's Script, keeping the tick position between lines.
// A method that returns false has set the error text through fail.
class ScriptReader::Parser {
  public:
    Parser(Script& script, std::string& error) : script_(script), error_(error) {}

    bool line(int number, std::string_view text) {
        number_ = number;
        // The comment is cut before the command is known, so '#' can be neither typed nor part of
        // a file name.
        if (const auto hash = text.find('#'); hash != std::string_view::npos)
            text = text.substr(0, hash);
        text = trim(text);
        if (text.empty()) return true;
        std::string_view rest = text;
        const std::string_view command = nextWord(rest);
        // Drops just the one blank after the command: "type  a" with two blanks types a space and
        // then "a". Blanks at the end of the line are already trimmed away.
        if (command == "type") return type(rest.empty() ? rest : rest.substr(1));
        // Has to come before the plain wait, which would refuse the unit in "wait 3 ticks" as an
        // unexpected word.
        if (command == "wait" && inTicks(rest)) return waitTicks(rest);
        if (command == "wait") return wait(rest);
        if (command == "key") return key(rest);
        if (command == "move") return move(rest);
        if (command == "down" || command == "up") return button(command == "down", rest);
        if (command == "click") return click(rest);
        if (command == "shot") return capture(ActionKind::Shot, rest);
        if (command == "dump") return capture(ActionKind::Dump, rest);
        if (command == "state") return capture(ActionKind::State, rest);
        if (command == "skip") return skip(rest);
        if (command == "shift") return shift(rest);
        if (command == "buttons") return buttons(rest);
        if (command == "break") return event(ActionKind::Break, rest);
        if (command == "quit") return event(ActionKind::Quit, rest);
        return fail("unknown command " + quote(command));
    }

  private:
    bool fail(const std::string& what) {
        error_ = "line " + std::to_string(number_) + ": " + what;
        return false;
    }

    bool noMore(std::string_view rest) {
        rest = trim(rest);
        return rest.empty() || fail("unexpected " + quote(rest));
    }

    // All actions are made here, which keeps them in order of time: after "wait 2" and "wait 3
    // ticks" a key gets refresh 2, tick 3.
    Action& add(ActionKind kind) {
        Action& a = script_.actions.emplace_back();
        a.kind = kind;
        a.refresh = script_.endRefresh;
        a.tick = tick();
        a.line = number_;
        return a;
    }

    bool wait(std::string_view rest) {
        std::uint64_t n = 0;
        if (!parseNumber(nextWord(rest), n)) return fail("wait needs a number of refreshes");
        return advance(n) && noMore(rest);
    }

    // Every command that lets refreshes pass moves the end through here, so no script can
    // wrap it round to an earlier refresh.
    bool advance(std::uint64_t n) {
        // Compares with the room left, since the sum itself could wrap: at refresh 10 the longest
        // wait accepted is the maximum less 10.
        if (n > std::numeric_limits<std::uint64_t>::max() - script_.endRefresh)
            return fail("wait too long");
        script_.endRefresh += n;
        return true;
    }

    bool key(std::string_view rest) {
        const std::string_view name = nextWord(rest);
        const auto k = keyByName(name);
        // Tells a known name without a BIOS keystroke, such as "ctrl+up", from a name that is not
        // known at all.
        if (!k && namesKey(name)) return fail("no keystroke for " + quote(name));
        if (!k) return fail("unknown key " + quote(name));
        add(ActionKind::Key).key = *k;
        return noMore(rest);
    }

    bool type(std::string_view text) {
        for (char c : text) {
            const auto k = keyForCharacter(c);
            if (!k) return fail(std::string("no key types '") + c + "'");
            add(ActionKind::Key).key = *k;
        }
        return true;
    }

    bool position(std::string_view& rest, int& x, int& y) {
        if (!parseNumber(nextWord(rest), x) || !parseNumber(nextWord(rest), y))
            return fail("needs a screen position X Y");
        if (x < 0 || x > 319 || y < 0 || y > 199)
            return fail("position outside the 320 x 200 screen");
        return true;
    }

    bool move(std::string_view rest) {
        int x = 0, y = 0;
        if (!position(rest, x, y)) return false;
        Action& a = add(ActionKind::Move);
        a.x = x;
        a.y = y;
        return noMore(rest);
    }

    bool button(bool down, std::string_view rest) {
        std::uint8_t b = 0;
        if (!parseButton(nextWord(rest), b)) return fail("needs left or right");
        add(down ? ActionKind::ButtonDown : ActionKind::ButtonUp).button = b;
        return noMore(rest);
    }

    // Becomes three actions and moves the script's end: a click at refresh 5 moves and presses
    // there, releases at refresh 7, tick 0, and the next command follows from refresh 7.
    bool click(std::string_view rest) {
        int x = 0, y = 0;
        if (!position(rest, x, y)) return false;
        // The left button, unless a word names another.
        std::uint8_t b = 1;
        if (const std::string_view word = nextWord(rest); !word.empty() && !parseButton(word, b))
            return fail("needs left or right");
        // Checked before anything is added, as the release would otherwise move the script's end
        // for a bad line.
        if (!noMore(rest)) return false;
        Action& m = add(ActionKind::Move);
        m.x = x;
        m.y = y;
        add(ActionKind::ButtonDown).button = b;
        if (!advance(kClickRefreshes)) return false;
        add(ActionKind::ButtonUp).button = b;
        return true;
    }

    bool capture(ActionKind kind, std::string_view rest) {
        rest = trim(rest);
        if (rest.empty()) return fail("needs a file name");
        // The rest of the line is the name, blanks inside it included.
        add(kind).file = std::string(rest);
        return true;
    }

    // --- The timing and the events of recordings.

    // Ticks count from the refresh that the waits have reached; any later refresh starts anew.
    std::uint64_t tick() const { return tickRefresh_ == script_.endRefresh ? ticks_ : 0; }

    // Looks ahead on its own copy of `rest`, so the caller can still read the number.
    static bool inTicks(std::string_view rest) {
        nextWord(rest);
        const std::string_view unit = nextWord(rest);
        return unit == "tick" || unit == "ticks";
    }

    bool waitTicks(std::string_view rest) {
        std::uint64_t n = 0;
        if (!parseNumber(nextWord(rest), n)) return fail("wait needs a number of ticks");
        nextWord(rest);
        // Tick waits at one refresh add up: 3 ticks and then 4 reach tick 7. After a wait for
        // refreshes, `now` is 0 again.
        const std::uint64_t now = tick();
        if (n > std::numeric_limits<std::uint64_t>::max() - now) return fail("wait too long");
        ticks_ = now + n;
        tickRefresh_ = script_.endRefresh;
        return noMore(rest);
    }

    bool skip(std::string_view rest) {
        std::uint64_t n = 0;
        if (!parseNumber(nextWord(rest), n)) return fail("skip needs a number of refreshes");
        // A refresh without an entry starts at 0, and several skips at one refresh add up. The sum
        // is kept within the limit, so the subtraction below cannot wrap.
        std::uint64_t& skipped = script_.skips[script_.endRefresh];
        if (n > kMaxSkippedRefreshes - skipped)
            return fail("skip too long: more than a week of refreshes");
        skipped += n;
        return noMore(rest);
    }

    bool shift(std::string_view rest) {
        const std::string_view names = nextWord(rest);
        const auto flags = shiftFlagsByName(names);
        if (!flags) return fail("unknown shift flags " + quote(names));
        add(ActionKind::Shift).shift = *flags;
        return noMore(rest);
    }

    bool buttons(std::string_view rest) {
        const auto held = bitsByNames(nextWord(rest), kButtonNames);
        if (!held) return fail("needs none, left, right or left+right");
        add(ActionKind::Buttons).button = static_cast<std::uint8_t>(*held);
        return noMore(rest);
    }

    bool event(ActionKind kind, std::string_view rest) {
        add(kind);
        return noMore(rest);
    }

  public:
    // endTick is set only here, so it has to run once the last line has been dealt with.
    void finish() { script_.endTick = tick(); }
    std::uint64_t ticksReached() const { return tick(); }
    // Where the ticks stand, to take back a line.
    std::pair<std::uint64_t, std::uint64_t> timing() const { return {tickRefresh_, ticks_}; }
    // Takes the pair in the order in which timing() gives it.
    void restore(std::pair<std::uint64_t, std::uint64_t> t) { std::tie(tickRefresh_, ticks_) = t; }

  private:
    Script& script_;
    std::string& error_;
    int number_ = 0;
    std::uint64_t tickRefresh_ = 0;
    std::uint64_t ticks_ = 0;
};

namespace {

// `end` means that nothing followed the last newline, so a script that ends with a newline has no
// `last` line.
enum class Got { line, last, end, tooLong };

// One line of at most kMaxLineBytes, without its newline; `last` when the input ends without
// one.
Got nextLine(std::streambuf& in, std::string& line, std::uint64_t& bytes) {
    line.clear();
    for (;;) {
        // Reads the buffer directly: an exception thrown by it reaches readLine with its message,
        // where the stream's own functions would by default turn it into a state bit.
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) return line.empty() ? Got::end : Got::last;
        ++bytes;
        if (c == '\n') return Got::line;
        // Tested after the newline, so a line of exactly kMaxLineBytes still passes.
        if (line.size() == kMaxLineBytes) return Got::tooLong;
        line.push_back(static_cast<char>(c));
    }
}

} // namespace

// The parser holds references to this reader's script and error text, so both have to stay where
// they are for as long as it lives.
ScriptReader::ScriptReader(std::istream& in)
    : in_(in), parser_(std::make_unique<Parser>(script_, error_)) {}

// Defined here because Parser is a complete type only in this file.
ScriptReader::~ScriptReader() = default;

std::uint64_t ScriptReader::ticks() const {
    return parser_->ticksReached();
}

// True when a line was taken in, even one that added no action. False at the end, at an error and
// for a cut last line; error() and warning() tell them apart.
bool ScriptReader::readLine() {
    if (ended_) return false;
    std::string text;
    Got got = Got::end;
    try {
        // A stream without a buffer reads as an empty script.
        got = in_.rdbuf() ? nextLine(*in_.rdbuf(), text, bytes_) : Got::end;
    } catch (const std::system_error& e) {
        error_ = "read error: " + e.code().message();
    } catch (const std::exception& e) {
        error_ = std::string("read error: ") + e.what();
    }
    ++number_;
    if (!error_.empty() || got == Got::end) {
        ended_ = true;
        if (error_.empty()) parser_->finish();
        return false;
    }
    if (got == Got::tooLong) {
        error_ = "line " + std::to_string(number_) + " is too long (more than " +
                 std::to_string(kMaxLineBytes) + " bytes)";
        ended_ = true;
        return false;
    }
    if (got == Got::line) {
        // Compared after the line together with endRefresh. `skip` and waits in ticks change
        // neither, so they count as idle lines like comments do.
        const std::size_t actionsBefore = script_.actions.size();
        if (!parser_->line(number_, text)) {
            ended_ = true;
            return false;
        }
        // Endless comments or `wait 0` would hold the refresh for ever, and no limit on
        // refreshes could end them. A command is played as it is read, so it counts as a step.
        if (script_.endRefresh != lineRefresh_ || script_.actions.size() != actionsBefore) {
            lineRefresh_ = script_.endRefresh;
            idleLines_ = 0;
        } else if (++idleLines_ > kMaxIdleLines) {
            error_ = "line " + std::to_string(number_) + ": more than " +
                     std::to_string(kMaxIdleLines) + " lines in a row at refresh " +
                     std::to_string(lineRefresh_) +
                     " with neither a command nor a wait that lets a refresh pass";
            ended_ = true;
            return false;
        }
        return true;
    }
    // The last line, without a newline: a cut that is no command leaves no trace.
    const Script before{{}, script_.endRefresh, script_.endTick, script_.skips};
    // Earlier actions may still be waiting to be played, so the list is only cut back to this
    // length if the line fails.
    const std::size_t actions = script_.actions.size();
    const auto saved = parser_->timing();
    ended_ = true;
    // A missing newline alone does no harm: a last line that parses is kept, without a warning.
    if (parser_->line(number_, text)) {
        parser_->finish();
        return true;
    }
    warning_ = error_ + "; it ends without a newline: the script was cut off there and plays "
                        "up to it";
    // The failure is now a warning; left in place, the error would make callers reject or stop the
    // script.
    error_.clear();
    script_.actions.resize(actions);
    script_.endRefresh = before.endRefresh;
    script_.skips = before.skips;
    // Has to precede finish(), which works out endTick from the restored ticks and refresh.
    parser_->restore(saved);
    parser_->finish();
    return false;
}

ScriptCheck checkScript(std::istream& in, CheckReach reach) {
    ScriptReader reader(in);
    Script& script = reader.script();
    ScriptCheck check;
    // The bounds are tested before a line is read, so the last line read may go past them.
    while (script.endRefresh <= reach.refreshes && reader.bytesRead() < reach.bytes &&
           reader.readLine()) {
        for (const Action& a : script.actions)
            check.captures =
                check.captures || a.kind == ActionKind::Shot || a.kind == ActionKind::Dump;
        script.actions.clear();
        // Skips of earlier refreshes are done with; those of the last still add up.
        script.skips.erase(script.skips.begin(), script.skips.lower_bound(script.endRefresh));
    }
    check.error = reader.error();
    check.warning = reader.warning();
    // Also true when an error ended the reading; false when a bound of `reach` stopped it first.
    check.whole = reader.ended();
    return check;
}

std::string checkScript(std::istream& in, std::string& warning, bool& captures) {
    ScriptCheck check = checkScript(in);
    warning = std::move(check.warning);
    captures = check.captures;
    return check.error;
}

bool parseScript(std::istream& in, Script& script, std::string& error, std::string* warning) {
    ScriptReader reader(in);
    while (reader.readLine()) {
    }
    // The loop ends the same way for a good script and a bad one; only the error text tells. A cut
    // last line leaves it empty, so such a script is accepted with a warning.
    if (!reader.error().empty()) {
        script = {};
        error = reader.error();
        return false;
    }
    if (warning) *warning = reader.warning();
    script = std::move(reader.script());
    return true;
}

} // namespace blockshift::run

/*
 * Turns a run script into a list of actions, each stamped with the refresh and tick at which it is
 * due. parseScript feeds numbered lines to one Parser, whose position in time is the script's
 * endRefresh plus a tick count; waits and clicks move that position, and the other commands add
 * actions or skips at it. The first bad line stops the parse and empties the result, so a command
 * may add its action before it has checked the rest of its line.
 */
#include "run/script.hpp"

#include <charconv>
#include <limits>
#include <string_view>

namespace blockshift::run {

namespace {

// A click holds the button down for two refreshes.
constexpr std::uint64_t kClickRefreshes = 2;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Dropping '\r' lets files with CRLF line ends parse, since getline leaves it on the text.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word of `rest`.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The whole word has to be the number: "12x" fails, as does a value too large for T, or "-1" when
// T is unsigned.
template <typename T> bool parseNumber(std::string_view word, T& value) {
    if (word.empty()) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

bool parseButton(std::string_view word, std::uint8_t& button) {
    if (word == "left")
        button = 1;
    else if (word == "right")
        button = 2;
    else
        return false;
    return true;
}

class Parser {
  public:
    Parser(Script& script, std::string& error) : script_(script), error_(error) {}

    bool line(int number, std::string_view text) {
        number_ = number;
        // The cut comes before the command is known, so neither typed text nor a file name can
        // contain '#'.
        if (const auto hash = text.find('#'); hash != std::string_view::npos)
            text = text.substr(0, hash);
        text = trim(text);
        if (text.empty()) return true;
        std::string_view rest = text;
        const std::string_view command = nextWord(rest);
        // Only the one separator after the command is dropped; further spaces are typed. "type  a"
        // with two spaces passes on " a", while trailing blanks are already trimmed.
        if (command == "type") return type(rest.empty() ? rest : rest.substr(1));
        // Has to come before the plain wait, which would reject the word "ticks" as unexpected.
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
        return fail("unknown command '" + std::string(command) + "'");
    }

  private:
    bool fail(const std::string& what) {
        error_ = "line " + std::to_string(number_) + ": " + what;
        return false;
    }

    bool noMore(std::string_view rest) {
        rest = trim(rest);
        return rest.empty() || fail("unexpected '" + std::string(rest) + "'");
    }

    // The reference holds only until the next add, which may move the vector's storage; fill in
    // the action first.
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
        // Subtracting from the maximum keeps the test itself from wrapping. At refresh 10, a wait
        // of the maximum minus 5 would otherwise land on refresh 4.
        if (n > std::numeric_limits<std::uint64_t>::max() - script_.endRefresh)
            return fail("wait too long");
        script_.endRefresh += n;
        return true;
    }

    bool key(std::string_view rest) {
        const std::string_view name = nextWord(rest);
        const auto k = keyByName(name);
        // Both cases fail; namesKey only picks the message, telling a key that has no keystroke
        // from a name that is no key.
        if (!k && namesKey(name)) return fail("no keystroke for '" + std::string(name) + "'");
        if (!k) return fail("unknown key '" + std::string(name) + "'");
        add(ActionKind::Key).key = *k;
        return noMore(rest);
    }

    // Each character becomes its own Key action at the same refresh and tick, so only their order
    // in the list separates them. Empty text adds nothing and is accepted.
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
        // The coordinates are parsed as signed, so "-1" gets this message and not the one about a
        // missing position.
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

    // Expands to three actions and moves the script's time. After "wait 5", "click 10 20" gives a
    // move and a left press at refresh 5 and the release at refresh 7, where the next command also
    // starts.
    bool click(std::string_view rest) {
        int x = 0, y = 0;
        if (!position(rest, x, y)) return false;
        std::uint8_t b = 1;
        if (const std::string_view word = nextWord(rest); !word.empty() && !parseButton(word, b))
            return fail("needs left or right");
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
        // The rest of the line is the name, so it may contain spaces. It is copied because `rest`
        // points into the line buffer, which the next line overwrites.
        add(kind).file = std::string(rest);
        return true;
    }

    // --- The timing and the events of recordings.

    // Ticks count from the refresh that the waits have reached; any later refresh starts anew.
    std::uint64_t tick() const { return tickRefresh_ == script_.endRefresh ? ticks_ : 0; }

    // Works on its own copy of the view, so the caller can still parse the number.
    static bool inTicks(std::string_view rest) {
        nextWord(rest);
        const std::string_view unit = nextWord(rest);
        return unit == "tick" || unit == "ticks";
    }

    bool waitTicks(std::string_view rest) {
        std::uint64_t n = 0;
        if (!parseNumber(nextWord(rest), n)) return fail("wait needs a number of ticks");
        nextWord(rest);
        // Read before tickRefresh_ changes, or ticks left from an earlier refresh would count
        // again. At one refresh the waits add up: 3 ticks, then 2, make 5.
        const std::uint64_t now = tick();
        if (n > std::numeric_limits<std::uint64_t>::max() - now) return fail("wait too long");
        ticks_ = now + n;
        tickRefresh_ = script_.endRefresh;
        return noMore(rest);
    }

    bool skip(std::string_view rest) {
        std::uint64_t n = 0;
        if (!parseNumber(nextWord(rest), n)) return fail("skip needs a number of refreshes");
        // A first skip at this refresh creates the entry at zero and repeated ones add to it.
        // endRefresh stays put, so skipped slots don't shift later actions.
        std::uint64_t& skipped = script_.skips[script_.endRefresh];
        if (n > std::numeric_limits<std::uint64_t>::max() - skipped) return fail("skip too long");
        skipped += n;
        return noMore(rest);
    }

    bool shift(std::string_view rest) {
        const std::string_view names = nextWord(rest);
        const auto flags = shiftFlagsByName(names);
        if (!flags) return fail("unknown shift flags '" + std::string(names) + "'");
        add(ActionKind::Shift).shift = *flags;
        return noMore(rest);
    }

    // Gives the complete set of held buttons in one action, where down and up each change a single
    // button.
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
    // Needed after the last line, as ticks waited for at the end of a script belong to no action.
    // It gives 0 if a later refresh was reached after them.
    void finish() { script_.endTick = tick(); }

  private:
    Script& script_;
    std::string& error_;
    int number_ = 0;
    // The refresh that ticks_ was counted from; ticks_ means nothing once endRefresh has moved
    // past it.
    std::uint64_t tickRefresh_ = 0;
    std::uint64_t ticks_ = 0;
};

} // namespace

bool parseScript(std::istream& in, Script& script, std::string& error) {
    script = {};
    Parser parser(script, error);
    std::string text;
    // Blank and comment lines count too, so the numbers in messages match the file.
    for (int number = 1; std::getline(in, text); ++number) {
        if (!parser.line(number, text)) {
            script = {};
            return false;
        }
    }
    parser.finish();
    return true;
}

} // namespace blockshift::run

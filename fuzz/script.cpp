// The scripted runner's parser and its player: any text is either refused with the line it
// fails on, or gives actions in order that the player hands the PC at their refresh and tick,
// the same whether the script was read whole or is read as it plays. A script that parses
// still parses cut off at any byte, as a recording on a full disk is; a check of it finds the
// parse's error, or none when it stops short.
#include <algorithm>
#include <memory>
#include <sstream>

#include "script/keys.hpp"
#include "script/player.hpp"
#include "script/script.hpp"
#include "support.hpp"

namespace blockshift::fuzz {
namespace {

using run::ActionKind;

// Schedules beyond this refresh are checked in the parse only.
constexpr std::uint64_t kRefreshesPlayed = 400;

// Pumps per refresh in the played timeline: the one right after the refresh, then one after
// each of the ticks that follow it before the next refresh.
constexpr std::uint64_t kPumpsPerRefresh = 3;

// What the player hands the PC, with the pump it came at (refresh, ticks after it).
struct Event {
    std::uint64_t refresh, tick;
    char kind; // 'k' key, 'm' move, 'b' buttons, 'x' Ctrl-Break, 'q' quit
    int a, b;
};

class Recorder final : public platform::HostEvents {
  public:
    std::uint64_t refresh = 0, tick = 0;
    std::vector<Event> events;
    std::uint8_t flags = 0;
    std::uint64_t keys = 0;

    void onKeyStroke(platform::KeyStroke k) override {
        events.push_back({refresh, tick, 'k', k.scan | k.ch << 8, flags});
        ++keys;
    }
    void onShiftFlags(std::uint8_t f) override { flags = f; }
    void onMouseMoved(int x, int y) override { events.push_back({refresh, tick, 'm', x, y}); }
    void onMouseButtons(std::uint8_t b) override { events.push_back({refresh, tick, 'b', b, 0}); }
    void onCtrlBreak() override { events.push_back({refresh, tick, 'x', 0, 0}); }
    void onQuit() override { events.push_back({refresh, tick, 'q', 0, 0}); }
    // Every keystroke is taken at once, so a Shift held for one goes up at the next pump.
    std::uint64_t keyStrokesQueued() const override { return keys; }
    std::uint64_t keyStrokesTaken() const override { return keys; }
};

// A host with nothing of its own to give: the player's input is all there is.
class QuietHost final : public platform::Host {
  public:
    std::uint64_t now() override { return 0; }
    void sleepUntil(std::uint64_t) override {}
    void pump(platform::HostEvents&) override {}
    bool hasMouse() const override { return true; }
    void present(const platform::Frame&) override {}
    std::filesystem::path directory() const override { return {}; }
};

std::size_t lineCount(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line)) ++n;
    return n;
}

void checkRefused(const run::Script& script, const std::string& error, const std::string& text) {
    check(script.actions.empty() && script.endRefresh == 0, "a refused script keeps actions");
    std::size_t line = 0;
    const int matched = std::sscanf(error.c_str(), "line %zu: ", &line);
    check(matched == 1 && error.rfind("line ", 0) == 0, "an error does not name its line");
    check(line >= 1 && line <= lineCount(text), "an error names a line the script lacks");
}

void checkActions(const run::Script& script) {
    std::uint64_t refresh = 0;
    int line = 0;
    for (const run::Action& a : script.actions) {
        check(a.refresh >= refresh && a.refresh <= script.endRefresh,
              "an action's refresh is out of order or past the end");
        check(a.line >= line, "actions out of script order");
        refresh = a.refresh;
        line = a.line;
        switch (a.kind) {
        case ActionKind::Move:
            check(a.x >= 0 && a.x < 320 && a.y >= 0 && a.y < 200, "a move off the screen");
            break;
        case ActionKind::ButtonDown:
        case ActionKind::ButtonUp:
            check(a.button == 1 || a.button == 2, "a button that is neither left nor right");
            break;
        case ActionKind::Key:
            // Any BIOS word is a key, scan code 0 too (Alt and the keypad type those); each
            // has a name that gives it back.
            if (a.key.held == 0) {
                const auto back = run::keyByName(run::keyName(a.key.stroke));
                check(back && back->stroke == a.key.stroke && back->held == 0,
                      "a key's name does not give the key back");
            }
            break;
        case ActionKind::Buttons:
            check(a.button <= 3, "buttons other than left and right");
            break;
        case ActionKind::Shot:
        case ActionKind::Dump:
        case ActionKind::State:
            check(!a.file.empty(), "a capture without a file");
            break;
        default:
            break;
        }
    }
}

// The pump of the played timeline at which an action comes: the first at or after its place.
std::pair<std::uint64_t, std::uint64_t> pumpOf(const run::Action& a) {
    if (a.tick < kPumpsPerRefresh) return {a.refresh, a.tick};
    return {a.refresh + 1, 0};
}

// The events the player must hand over in a timeline that ends with the pumps of refresh
// `last`.
std::vector<Event> expectedEvents(const run::Script& script, std::uint64_t last) {
    std::vector<Event> events;
    std::uint8_t buttons = 0;
    for (const run::Action& a : script.actions) {
        const auto [refresh, tick] = pumpOf(a);
        if (refresh > last) break;
        auto add = [&, refresh = refresh, tick = tick](char kind, int x, int y) {
            events.push_back({refresh, tick, kind, x, y});
        };
        switch (a.kind) {
        case ActionKind::Key:
            add('k', a.key.stroke.scan | a.key.stroke.ch << 8, a.key.held);
            break;
        case ActionKind::Move:
            add('m', a.x, a.y);
            break;
        case ActionKind::ButtonDown:
        case ActionKind::ButtonUp:
        case ActionKind::Buttons:
            buttons =
                static_cast<std::uint8_t>(a.kind == ActionKind::Buttons      ? a.button
                                          : a.kind == ActionKind::ButtonDown ? buttons | a.button
                                                                             : buttons & ~a.button);
            add('b', buttons, 0);
            break;
        case ActionKind::Break:
            add('x', 0, 0);
            break;
        case ActionKind::Quit:
            add('q', 0, 0);
            break;
        default:
            break;
        }
    }
    return events;
}

// Plays `player` over the timeline of the first `last` refreshes, as the PC would pump it.
std::vector<Event> playTimeline(run::Player& player, const run::Script& script,
                                std::uint64_t last) {
    QuietHost host;
    Recorder recorder;
    std::uint64_t ticks = 0;
    for (std::uint64_t r = 0; r <= last; ++r) {
        recorder.refresh = r;
        for (std::uint64_t t = 0; t < kPumpsPerRefresh; ++t, ++ticks) {
            recorder.tick = t;
            player.pump({r, ticks}, host, recorder);
        }
        // The slots a stall skipped after refresh r, and no more.
        const auto it = script.skips.find(r);
        const std::uint64_t count = it == script.skips.end() ? 0 : it->second;
        const std::uint64_t limit = std::min<std::uint64_t>(count, 64) + 1;
        std::uint64_t skipped = 0;
        while (skipped < limit && player.skip({r, ticks}, false)) ++skipped;
        check(skipped == std::min(count, limit), "the player skips other refreshes");
    }
    return recorder.events;
}

bool sameEvents(const std::vector<Event>& a, const std::vector<Event>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Event& x, const Event& y) {
        return x.refresh == y.refresh && x.tick == y.tick && x.kind == y.kind && x.a == y.a &&
               x.b == y.b;
    });
}

// Cut at a few bytes spread over the text: each prefix parses, with a warning at most, and a
// prefix that ends inside a line that is no command has the actions of the lines before it.
void checkCuts(const std::string& text) {
    for (std::size_t part = 1; part <= 8; ++part) {
        const std::size_t at = text.size() * part / 9;
        const std::string prefix = text.substr(0, at);
        std::istringstream in(prefix);
        run::Script cut;
        std::string error, warning;
        check(run::parseScript(in, cut, error, &warning), "a cut script is refused");
        if (warning.empty()) continue;
        const std::size_t newline = prefix.rfind('\n');
        std::istringstream whole(prefix.substr(0, newline == std::string::npos ? 0 : newline + 1));
        run::Script before;
        check(run::parseScript(whole, before, error), "the lines before a cut are refused");
        check(before.actions.size() == cut.actions.size() && before.endRefresh == cut.endRefresh &&
                  before.endTick == cut.endTick && before.skips == cut.skips,
              "a cut line that is no command leaves a trace");
    }
}

// A check to the end finds what the parse finds (`error`, empty when it parses); one that stops
// at a refresh or after some bytes finds that error or none, and reads no further than a line
// past its bytes.
void checkReaches(const std::string& text, const std::string& error) {
    std::istringstream whole(text);
    const run::ScriptCheck all = run::checkScript(whole);
    check(all.whole && all.error == error, "a whole check and the parse disagree");
    const std::uint64_t refreshes = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 8;
    const std::uint64_t bytes = text.size() / 2;
    for (const run::CheckReach reach :
         {run::CheckReach{refreshes}, run::CheckReach{.bytes = bytes}}) {
        std::istringstream in(text);
        const run::ScriptCheck part = run::checkScript(in, reach);
        check(part.error.empty() || part.error == error,
              "a check that stops early finds another error");
        const auto read = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
        check(reach.bytes == ~std::uint64_t{0} ||
                  static_cast<std::uint64_t>(read) <= bytes + run::kMaxLineBytes + 1,
              "a check reads past its bytes");
    }
}

} // namespace
} // namespace blockshift::fuzz

using namespace blockshift;
using namespace blockshift::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    run::Script script;
    std::string error;
    const bool parsed = run::parseScript(in, script, error);
    checkReaches(text, error);
    if (!parsed) {
        checkRefused(script, error, text);
        return 0;
    }
    checkActions(script);

    // Captures would write files the input names; the schedule of the rest is what counts.
    run::Script played = script;
    std::erase_if(played.actions, [](const run::Action& a) {
        return a.kind == ActionKind::Shot || a.kind == ActionKind::Dump ||
               a.kind == ActionKind::State;
    });
    run::Player player(played, run::Player::HostInput::pass, false);
    const std::uint64_t last = std::min(kRefreshesPlayed, script.endRefresh);
    const std::vector<Event> events = playTimeline(player, script, last);
    // Read as it plays, with its captures left out as the player does without a capture.
    run::Player streamed(std::make_unique<std::istringstream>(text), run::Player::HostInput::pass,
                         false);
    check(sameEvents(playTimeline(streamed, script, last), events),
          "a script read as it plays gives other events");
    check(streamed.error().empty(), "a script that parses fails as it plays");
    checkCuts(text);
    const std::vector<Event> expected = expectedEvents(played, last);
    check(events.size() == expected.size(), "the schedule delivers other events");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Event& got = events[i];
        const Event& want = expected[i];
        check(got.refresh == want.refresh && got.tick == want.tick && got.kind == want.kind &&
                  got.a == want.a,
              "an event comes at another pump or differs from its action");
        // A key typed with Shift or Ctrl has them down when the keystroke arrives.
        if (want.kind == 'k') check((got.b & want.b) == want.b, "a key lacks its shift flags");
        if (want.kind == 'm' || want.kind == 'b')
            check(got.b == want.b, "an event differs from its action");
    }
    return 0;
}

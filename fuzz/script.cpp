// The scripted runner's parser and its schedule: any text is either refused with the line it
// fails on, or gives actions in order whose scheduled events reach the PC at their refreshes.
#include <algorithm>
#include <sstream>

#include "platform/frame.hpp"
#include "run/runner.hpp"
#include "run/script.hpp"
#include "support.hpp"

namespace blockshift::fuzz {
namespace {

using run::ActionKind;

// Schedules beyond this refresh are checked in the parse only.
constexpr std::uint64_t kRefreshesPlayed = 400;

// What the runner's host delivers, with the refresh it came at.
struct Event {
    std::uint64_t refresh;
    char kind; // 'k' key, 'm' move, 'b' buttons
    int a, b;
};

class Recorder final : public platform::HostEvents {
  public:
    std::uint64_t refresh = 0;
    std::vector<Event> events;
    std::uint8_t flags = 0;
    std::uint64_t keys = 0;

    void onKeyStroke(platform::KeyStroke k) override {
        events.push_back({refresh, 'k', k.scan | k.ch << 8, flags});
        ++keys;
    }
    void onShiftFlags(std::uint8_t f) override { flags = f; }
    void onMouseMoved(int x, int y) override { events.push_back({refresh, 'm', x, y}); }
    void onMouseButtons(std::uint8_t b) override { events.push_back({refresh, 'b', b, 0}); }
    void onCtrlBreak() override { fail("a script gave a Ctrl-Break"); }
    void onQuit() override { fail("a script without captures ended the run"); }
    // Every keystroke is taken at once, so a Shift held for one goes up at the next pump.
    std::uint64_t keyStrokesQueued() const override { return keys; }
    std::uint64_t keyStrokesTaken() const override { return keys; }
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
            check(a.key.stroke.scan != 0, "a key without a scan code");
            break;
        default:
            check(!a.file.empty(), "a capture without a file");
        }
    }
}

// The events the runner's host must deliver for the actions up to kRefreshesPlayed.
std::vector<Event> expectedEvents(const run::Script& script) {
    std::vector<Event> events;
    std::uint8_t buttons = 0;
    for (const run::Action& a : script.actions) {
        if (a.refresh > kRefreshesPlayed) break;
        switch (a.kind) {
        case ActionKind::Key:
            events.push_back(
                {a.refresh, 'k', a.key.stroke.scan | a.key.stroke.ch << 8, a.key.held});
            break;
        case ActionKind::Move:
            events.push_back({a.refresh, 'm', a.x, a.y});
            break;
        case ActionKind::ButtonDown:
        case ActionKind::ButtonUp:
            buttons = static_cast<std::uint8_t>(
                a.kind == ActionKind::ButtonDown ? buttons | a.button : buttons & ~a.button);
            events.push_back({a.refresh, 'b', buttons, 0});
            break;
        default:
            break;
        }
    }
    return events;
}

struct Rig {
    std::filesystem::path dir = scratchFolder("script");
    FrameBuffer pixels{};
    platform::DacPalette palette{};
    platform::FrameHistory history;
};

} // namespace
} // namespace blockshift::fuzz

using namespace blockshift;
using namespace blockshift::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size > 4096) return -1;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    run::Script script;
    std::string error;
    if (!run::parseScript(in, script, error)) {
        checkRefused(script, error, text);
        return 0;
    }
    checkActions(script);

    // Captures would write files the input names; the schedule of the rest is what counts.
    run::Script played = script;
    std::erase_if(played.actions, [](const run::Action& a) {
        return a.kind != ActionKind::Key && a.kind != ActionKind::Move &&
               a.kind != ActionKind::ButtonDown && a.kind != ActionKind::ButtonUp;
    });
    run::RunOptions options;
    options.directory = rig.dir;
    run::Runner runner(options);
    runner.schedule(played);
    Recorder recorder;
    const platform::Frame frame(rig.pixels, rig.palette, rig.history);
    for (std::uint64_t r = 0; r <= std::min(kRefreshesPlayed, script.endRefresh); ++r) {
        recorder.refresh = r;
        runner.host().pump(recorder);
        runner.host().present(frame);
    }
    const std::vector<Event> expected = expectedEvents(played);
    check(recorder.events.size() == expected.size(), "the schedule delivers other events");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Event& got = recorder.events[i];
        const Event& want = expected[i];
        check(got.refresh == want.refresh && got.kind == want.kind && got.a == want.a,
              "an event comes at another refresh or differs from its action");
        // A key typed with Shift or Ctrl has them down when the keystroke arrives.
        if (want.kind == 'k') check((got.b & want.b) == want.b, "a key lacks its shift flags");
        if (want.kind != 'k') check(got.b == want.b, "an event differs from its action");
    }
    return 0;
}

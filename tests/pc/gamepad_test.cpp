// A game controller as the keyboard: which keystrokes and shift flags the game gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/gamepad.hpp"

namespace blockshift::platform {
namespace {

using B = PadButtons;

// Keeps what a pad hands over, as "scan:char" words and "shift=N" reports, and takes keystrokes
// out of the buffer when told to, as the game's tick handler would.
struct Sink : HostEvents {
    std::vector<std::string> got;
    std::uint64_t queued = 0, taken = 0;
    void onKeyStroke(KeyStroke k) override {
        ++queued;
        got.push_back(std::to_string(k.scan) + ":" + std::to_string(k.ch));
    }
    void onShiftFlags(std::uint8_t f) override { got.push_back("shift=" + std::to_string(f)); }
    void onMouseMoved(int, int) override {}
    void onMouseButtons(std::uint8_t) override {}
    void onCtrlBreak() override {}
    void onQuit() override {}
    std::uint64_t keyStrokesQueued() const override { return queued; }
    std::uint64_t keyStrokesTaken() const override { return taken; }
};

constexpr const char* kAnswer = "37:107"; // k, the keyboard's answer to the device question
constexpr const char* kUp = "72:0";
constexpr const char* kRight = "77:0";

// The pad's keystrokes straight to the sink, as the desktop hands them over.
struct Pad {
    Gamepad pad;
    PadToEvents out;
    Sink& sink;
    explicit Pad(Sink& s) : sink(s) { out.use(s); }
    Gamepad::Action update(std::uint16_t held, std::uint64_t now) { return pad.update(held, now, out); }
    void refresh(std::uint64_t now) {
        out.pump(sink);
        pad.refresh(now, out);
    }
    std::optional<std::uint64_t> nextRepeat() const { return pad.nextRepeat(); }
};

TEST(Gamepad, ButtonsAreTheKeysTheGameKnowsAndTheFirstPressAnswersAsTheKeyboard) {
    struct Case {
        const char* name;
        std::uint16_t button;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"A", B::a, {kAnswer, "57:32"}},      {"B", B::b, {kAnswer, "1:27"}},
        {"Start", B::start, {kAnswer, "25:112"}}, {"up", B::up, {kAnswer, kUp}},
        {"down", B::down, {kAnswer, "80:0"}}, {"left", B::left, {kAnswer, "75:0"}},
        {"right", B::right, {kAnswer, kRight}}, {"Back", B::back, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sink sink;
        Pad pad(sink);
        const auto action = pad.update(c.button, 0);
        EXPECT_EQ(action, c.button == B::back ? Gamepad::Action::card : Gamepad::Action::none);
        EXPECT_EQ(sink.got, c.keys);
        // Held, let go, pressed again: one keystroke a press, and no second answer.
        pad.update(c.button, 1);
        pad.update(0, 2);
        sink.got.clear();
        pad.update(c.button, 3);
        EXPECT_EQ(sink.got.size(), c.button == B::back ? 0u : 1u);
    }
}

TEST(Gamepad, AHeldDirectionRepeatsAtTheKeyboardsRateAndTheLatestPressedRepeats) {
    Sink sink;
    Pad pad(sink);
    pad.update(B::up, 0);
    sink.got.clear();
    pad.refresh(Gamepad::kRepeatDelay - 1);
    EXPECT_TRUE(sink.got.empty());
    ASSERT_EQ(pad.nextRepeat(), Gamepad::kRepeatDelay);
    // A pump late by two intervals gives the three repeats due by then.
    pad.refresh(Gamepad::kRepeatDelay + 2 * Gamepad::kRepeatInterval);
    EXPECT_EQ(sink.got, (std::vector<std::string>{kUp, kUp, kUp}));
    sink.got.clear();
    const std::uint64_t t = Gamepad::kRepeatDelay + 3 * Gamepad::kRepeatInterval - 1;
    pad.update(B::up | B::right, t);
    EXPECT_EQ(sink.got, (std::vector<std::string>{kRight}));
    pad.refresh(t + Gamepad::kRepeatDelay);
    EXPECT_EQ(sink.got.back(), kRight);
    pad.update(B::up, t + Gamepad::kRepeatDelay + 1); // right let go: nothing repeats
    EXPECT_FALSE(pad.nextRepeat());
}

TEST(Gamepad, TheShoulderIsShiftForTheCursorKeysUntilTheGameHasTakenThem) {
    Sink sink;
    Pad pad(sink);
    pad.update(B::a, 0);
    pad.update(0, 1);
    sink.taken = sink.queued;
    sink.got.clear();
    pad.update(B::shoulder | B::up, 2);
    EXPECT_EQ(sink.got, (std::vector<std::string>{"shift=2", kUp}));
    sink.got.clear();
    pad.refresh(3); // not taken yet: Shift stays down
    EXPECT_TRUE(sink.got.empty());
    sink.taken = sink.queued;
    pad.refresh(4);
    EXPECT_EQ(sink.got, (std::vector<std::string>{"shift=0"}));
    sink.got.clear();
    pad.update(B::shoulder | B::a, 5); // Space is no cursor key: no Shift
    EXPECT_EQ(sink.got, (std::vector<std::string>{"57:32"}));
}

TEST(Gamepad, TheStickPointsAlongTheAxisItIsFurtherAlong) {
    EXPECT_EQ(stickDirection(0, 0), 0);
    EXPECT_EQ(stickDirection(10000, -10000), 0); // within a third of its travel
    EXPECT_EQ(stickDirection(20000, -12000), B::right);
    EXPECT_EQ(stickDirection(-12000, -20000), B::up);
    EXPECT_EQ(stickDirection(-32768, 0), B::left);
    EXPECT_EQ(stickDirection(0, 32767), B::down);
}

} // namespace
} // namespace blockshift::platform

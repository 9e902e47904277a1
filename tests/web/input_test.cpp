// The page's key events and touches, as the browser host hands them to the PC model: the same
// keystrokes as the desktop host gives, whatever the layout, and a touch screen as a mouse.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hosts/web/event_queue.hpp"
#include "hosts/web/keyboard.hpp"
#include "hosts/web/touch.hpp"

namespace blockshift::platform::web {
namespace {

// What the PC model would have been told, one line per event.
class Recorder : public HostEvents {
  public:
    std::vector<std::string> seen;
    std::uint64_t queued = 0, taken = 0;

    void onKeyStroke(KeyStroke k) override {
        char s[16];
        std::snprintf(s, sizeof s, "key %02X:%02X", k.scan, k.ch);
        seen.push_back(s);
        ++queued;
    }
    void onShiftFlags(std::uint8_t f) override { seen.push_back("shift " + std::to_string(f)); }
    void onMouseMoved(int x, int y) override {
        seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void onMouseButtons(std::uint8_t b) override { seen.push_back("buttons " + std::to_string(b)); }
    void onCtrlBreak() override { seen.push_back("break"); }
    void onQuit() override { seen.push_back("quit"); }
    std::uint64_t keyStrokesQueued() const override { return queued; }
    std::uint64_t keyStrokesTaken() const override { return taken; }

    // The keystrokes only.
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const auto& s : seen)
            if (s.rfind("key ", 0) == 0) k.push_back(s.substr(4));
        return k;
    }
};

struct KeyCase {
    const char* name;
    DomKey key;
    std::vector<std::string> strokes;
    bool handled;
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, GiveTheDesktopsKeystrokes) {
    const KeyCase& c = GetParam();
    KeyTranslator keys;
    EventQueue queue;
    Recorder sink;
    const KeyOutcome outcome = keys.keyDown(c.key, queue);
    queue.deliver(sink);
    EXPECT_EQ(sink.keys(), c.strokes);
    EXPECT_EQ(outcome.handled, c.handled) << "whether the page keeps the key from the browser";
    EXPECT_FALSE(outcome.fullScreen);
}

DomKey k(const char* code, const char* key) {
    return {code, key};
}
DomKey shifted(const char* code, const char* key) {
    return {code, key, true};
}
DomKey ctrl(const char* code, const char* key) {
    return {code, key, false, true};
}
DomKey alt(const char* code, const char* key) {
    return {code, key, false, false, true};
}

INSTANTIATE_TEST_SUITE_P(
    Page, Keys,
    ::testing::Values(
        KeyCase{"Letter", k("KeyA", "a"), {"1E:61"}, true},
        KeyCase{"ShiftedLetter", shifted("KeyA", "A"), {"1E:41"}, true},
        // The layout's character with the physical key's scan code.
        KeyCase{"AzertyA", k("KeyQ", "a"), {"10:61"}, true},
        KeyCase{"FrenchE", k("Digit2", "\xC3\xA9"), {"03:82"}, true},
        KeyCase{"CyrillicLetterTypesItsUsLetter", k("KeyF", "\xD0\xB0"), {"21:66"}, true},
        KeyCase{"PlusOnShiftedEqual", shifted("Equal", "+"), {"0D:2B"}, true},
        KeyCase{"AltGrAt", DomKey{"Digit2", "@", false, true, true}, {"03:40"}, true},
        KeyCase{"DeadKeyComposesInTheBrowser", k("BracketLeft", "Dead"), {}, false},
        KeyCase{"Space", k("Space", " "), {"39:20"}, true},
        KeyCase{"Enter", k("Enter", "Enter"), {"1C:0D"}, true},
        KeyCase{"Escape", k("Escape", "Escape"), {"01:1B"}, true},
        KeyCase{"Backspace", k("Backspace", "Backspace"), {"0E:08"}, true},
        KeyCase{"Up", k("ArrowUp", "ArrowUp"), {"48:00"}, true},
        KeyCase{"ShiftLeftKeepsTheCursorWord", shifted("ArrowLeft", "ArrowLeft"), {"4B:00"}, true},
        KeyCase{"CtrlLeft", ctrl("ArrowLeft", "ArrowLeft"), {"73:00"}, true},
        KeyCase{"F1", k("F1", "F1"), {"3B:00"}, true},
        KeyCase{"ShiftF2", shifted("F2", "F2"), {"55:00"}, true},
        // Keys the game does not use keep their browser meaning, and reach the game too.
        KeyCase{"F5", k("F5", "F5"), {"3F:00"}, false},
        KeyCase{"CtrlC", ctrl("KeyC", "c"), {"2E:03"}, false},
        KeyCase{"CtrlOnAzertyA", ctrl("KeyQ", "a"), {"10:01"}, false},
        KeyCase{"LeftAltX", alt("KeyX", "x"), {"2D:00"}, true},
        KeyCase{"KeypadDigitWithNumLock", k("Numpad7", "7"), {"47:37"}, true},
        KeyCase{"KeypadCursorWithout", k("Numpad7", "Home"), {"47:00"}, true},
        KeyCase{"MetaIsTheSystems", DomKey{"KeyR", "r", false, false, false, true}, {}, false},
        // Phones' keyboards may send named keys and characters without a physical code.
        KeyCase{"PhoneEnter", k("", "Enter"), {"1C:0D"}, true},
        KeyCase{"PhoneCharacter", k("", "x"), {"2D:78"}, true},
        KeyCase{"Unidentified", k("", "Unidentified"), {}, false}),
    [](const auto& info) { return info.param.name; });

TEST(Keys, F11AndAltEnterSwitchFullScreenAndNeverReachTheGame) {
    KeyTranslator keys;
    EventQueue queue;
    Recorder sink;
    EXPECT_TRUE(keys.keyDown(k("F11", "F11"), queue).fullScreen);
    EXPECT_TRUE(keys.keyDown(alt("Enter", "Enter"), queue).fullScreen);
    DomKey repeat = k("F11", "F11");
    repeat.repeat = true;
    EXPECT_FALSE(keys.keyDown(repeat, queue).fullScreen);
    queue.deliver(sink);
    EXPECT_TRUE(sink.keys().empty());
}

// A tap answers the pointing-device question only while no key has: what counts is the m or k
// the game receives, not the layout's character in `key`.
TEST(Keys, TheKeystrokeNotTheLayoutsCharacterAnswersTheDevicePrompt) {
    struct Case {
        DomKey key;
        bool answers;
    } const cases[] = {
        {k("KeyK", "k"), true},
        {k("KeyK", "\xD0\xBB"), true},       // Cyrillic el on the K key: the game gets k
        {shifted("KeyM", "\xD0\xAC"), true}, // Cyrillic capital soft sign on M: M
        {k("Semicolon", "m"), true},         // where AZERTY has its m
        {k("KeyM", ","), false},             // and what it has on the M key
        {k("", "m"), true},                  // a phone's keyboard
        {ctrl("KeyM", "m"), false},          // Ctrl+M is a carriage return
        {k("KeyJ", "\xD0\xBE"), false},
    };
    for (const Case& c : cases) {
        KeyTranslator keys;
        EventQueue queue;
        EXPECT_EQ(keys.keyDown(c.key, queue).answersDevicePrompt, c.answers)
            << c.key.code << " " << c.key.key;
    }
}

TEST(Keys, TextFromThePhonesFieldGetsUsScanCodes) {
    KeyTranslator keys;
    EventQueue queue;
    Recorder sink;
    for (char32_t c : {U'm', U'I', U'+', U'\u00E9', U'\u20AC'}) keys.typed(c, queue);
    queue.deliver(sink);
    EXPECT_EQ(sink.keys(), (std::vector<std::string>{"32:6D", "17:49", "0D:2B", "00:82"}));
}

// The game reads the shift flags when its tick handler takes the keystroke, which may be after
// a quick Shift+Right has been let go.
TEST(Keys, ShiftStaysDownUntilItsKeystrokeIsTaken) {
    KeyTranslator keys;
    EventQueue queue;
    Recorder sink;
    keys.keyDown(shifted("ShiftLeft", "Shift"), queue);
    keys.keyDown(shifted("ArrowRight", "ArrowRight"), queue);
    keys.keyUp(k("ShiftLeft", "Shift"), queue);
    queue.deliver(sink);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"shift 0", "shift 2", "key 4D:00"}));
    sink.seen.clear();
    queue.deliver(sink);
    EXPECT_TRUE(sink.seen.empty()) << "still held: the keystroke waits in the buffer";
    sink.taken = 1;
    queue.deliver(sink);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"shift 0"}));
}

TEST(Keys, RightShiftAndLosingTheFocus) {
    KeyTranslator keys;
    EventQueue queue;
    Recorder sink;
    keys.keyDown(shifted("ShiftRight", "Shift"), queue);
    keys.releaseAll(queue);
    queue.deliver(sink);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"shift 0", "shift 1", "shift 0"}));
}

struct Touch : ::testing::Test {
    TouchGestures touch;
    EventQueue queue;
    Recorder sink;
    static constexpr std::uint64_t ms = 1'000'000;

    std::vector<std::string> events() {
        queue.deliver(sink);
        std::vector<std::string> e;
        for (const auto& s : sink.seen)
            if (s.rfind("shift", 0) != 0) e.push_back(s);
        sink.seen.clear();
        return e;
    }
};

TEST_F(Touch, TapIsALeftClickWhereItTouched) {
    touch.down(1, 100, 50, 0, queue);
    touch.poll(200 * ms, 0, queue);
    touch.move(1, 103, 52, queue); // a finger wanders a little
    EXPECT_TRUE(touch.up(1, 0, queue));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"move 100,50", "move 103,52", "buttons 1", "buttons 0"}));
}

TEST_F(Touch, LongPressHoldsTheRightButtonUntilLifted) {
    touch.down(1, 20, 30, 0, queue);
    touch.poll(499 * ms, 0, queue);
    EXPECT_EQ(events(), (std::vector<std::string>{"move 20,30"}));
    touch.poll(500 * ms, 0, queue);
    EXPECT_EQ(events(), (std::vector<std::string>{"buttons 2"}));
    touch.poll(900 * ms, 0, queue);
    EXPECT_FALSE(touch.up(1, 0, queue));
    EXPECT_EQ(events(), (std::vector<std::string>{"buttons 0"}));
}

TEST_F(Touch, TwoFingerTapIsARightClickAtTheFirstFinger) {
    touch.down(1, 200, 100, 0, queue);
    touch.down(2, 150, 60, 10 * ms, queue);
    touch.move(2, 140, 50, queue);
    EXPECT_FALSE(touch.up(2, 0, queue));
    touch.up(1, 0, queue);
    EXPECT_EQ(events(), (std::vector<std::string>{"move 200,100", "buttons 2", "buttons 0"}));
    touch.down(3, 10, 10, 900 * ms, queue);
    EXPECT_TRUE(touch.up(3, 0, queue)) << "the next touch starts afresh";
}

TEST_F(Touch, DragMovesThePointerWithoutAClick) {
    touch.down(1, 100, 100, 0, queue);
    touch.move(1, 120, 100, queue);
    touch.poll(800 * ms, 0, queue);
    EXPECT_FALSE(touch.up(1, 0, queue));
    EXPECT_EQ(events(), (std::vector<std::string>{"move 100,100", "move 120,100"}));
}

TEST_F(Touch, CancelledLongPressLetsGo) {
    touch.down(1, 5, 5, 0, queue);
    touch.poll(600 * ms, 0, queue);
    touch.cancel(1, queue);
    EXPECT_EQ(events(), (std::vector<std::string>{"move 5,5", "buttons 2", "buttons 0"}));
}

} // namespace
} // namespace blockshift::platform::web

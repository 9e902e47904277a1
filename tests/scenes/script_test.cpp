#include <gtest/gtest.h>

#include <sstream>

#include "endless_script.hpp"
#include "script/script.hpp"

namespace blockshift::run {
namespace {

// A failed parse is recorded but does not stop the test, and the Script comes back anyway. A
// caller that indexes into actions must therefore check the size with an ASSERT first.
Script parse(const std::string& text) {
    std::istringstream in(text);
    Script s;
    std::string error;
    EXPECT_TRUE(parseScript(in, s, error)) << error;
    return s;
}

TEST(RunScript, CommandsHappenAtTheRefreshTheWaitsReach) {
    const Script s = parse("key k   # the keyboard\n\nwait 70\nclick 30 80 right\ntype Ab\n"
                           "key shift+up\nwait 5\nstate s.json\n");
    // One action for key k, three for the click, two for "Ab", one for shift+up and one for state
    // make eight; waits add none.
    ASSERT_EQ(s.actions.size(), 8u);
    EXPECT_EQ(s.actions[0].kind, ActionKind::Key);
    EXPECT_EQ(s.actions[0].refresh, 0u);
    // A click is a move, a press, two refreshes, a release.
    EXPECT_EQ(s.actions[1].kind, ActionKind::Move);
    EXPECT_EQ(s.actions[2].kind, ActionKind::ButtonDown);
    EXPECT_EQ(s.actions[2].button, 2);
    EXPECT_EQ(s.actions[2].refresh, 70u);
    EXPECT_EQ(s.actions[3].kind, ActionKind::ButtonUp);
    EXPECT_EQ(s.actions[3].refresh, 72u);
    // "A" is typed with Shift held until the keystroke is taken; "b" without.
    EXPECT_EQ(s.actions[4].key.stroke, (platform::KeyStroke{0x1E, 'A'}));
    EXPECT_NE(s.actions[4].key.held, 0);
    EXPECT_EQ(s.actions[5].key.stroke, (platform::KeyStroke{0x30, 'b'}));
    EXPECT_EQ(s.actions[5].key.held, 0);
    EXPECT_EQ(s.actions[6].key.stroke, (platform::KeyStroke{0x48, 0}));
    EXPECT_NE(s.actions[6].key.held, 0);
    EXPECT_EQ(s.actions[7].file, "s.json");
    // The click's own two refreshes count as time: 70 + 2 + 5 = 77. Typing adds nothing.
    EXPECT_EQ(s.actions[7].refresh, 77u);
    EXPECT_EQ(s.endRefresh, 77u);
}

TEST(RunScript, KeysAsABiosGivesThem) {
    // "plus" is the keypad key, scan 0x4E, while "minus" is the one in the main row, 0x0C. Ctrl
    // keeps a letter's low five bits, so ctrl+h has the character of backspace, 0x08, under its
    // own scan code 0x23.
    const std::pair<const char*, platform::KeyStroke> keys[] = {
        {"esc", {0x01, 0x1B}},    {"enter", {0x1C, 0x0D}}, {"backspace", {0x0E, 0x08}},
        {"space", {0x39, 0x20}},  {"plus", {0x4E, '+'}},   {"minus", {0x0C, '-'}},
        {"f1", {0x3B, 0}},        {"f10", {0x44, 0}},      {"left", {0x4B, 0}},
        {"7", {0x08, '7'}},       {"0", {0x0B, '0'}},      {"shift+1", {0x02, '!'}},
        {"ctrl+h", {0x23, 0x08}}, {"shift+f2", {0x55, 0}}, {"z", {0x2C, 'z'}},
        {"ctrl+6", {0x07, 0x1E}}, {"ctrl+2", {0x03, 0}},
    };
    for (const auto& [name, stroke] : keys) {
        const auto k = keyByName(name);
        ASSERT_TRUE(k) << name;
        EXPECT_EQ(k->stroke, stroke) << name;
    }
}

TEST(RunScript, AnErrorNamesItsLine) {
    const std::pair<const char*, const char*> bad[] = {
        {"wait 1\nwait x\n", "line 2:"},
        {"key f11\n", "line 1:"},
        {"\n\nmove 320 10\n", "line 3:"},
        {"click 1 2 middle\n", "line 1:"},
        {"down\n", "line 1:"},
        {"type a~b\n", "line 1:"},
        {"shot\n", "line 1:"},
        {"frobnicate 3\n", "line 1:"},
        {"wait 3 4\n", "line 1:"},
        {"wait 18446744073709551615\nwait 1\n", "line 2: wait too long"},
        {"wait 18446744073709551615\nclick 1 1\n", "line 2: wait too long"},
        {"key ctrl+up\n", "line 1: no keystroke for 'ctrl+up'"},
        {"wait 1\nkey ctrl+1\n", "line 2: no keystroke for 'ctrl+1'"},
        {"key ctrl+A\n", "line 1: unknown key 'ctrl+A'"},
        {"buttons left+\n", "line 1: needs none, left, right or left+right"},
    };
    for (const auto& [text, line] : bad) {
        std::istringstream in(text);
        Script s;
        std::string error;
        EXPECT_FALSE(parseScript(in, s, error)) << text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(line, 0), 0u) << text << " gives " << error;
        // Not even the valid "a" of "type a~b" may be left behind.
        EXPECT_TRUE(s.actions.empty());
    }
}

} // namespace
} // namespace blockshift::run

namespace blockshift::run {
namespace {

// A recording cut off by a full disk or a crash ends mid-line: that line, without a newline and
// no command, is left out with a warning; one that is a command counts.
TEST(RunScript, ACutLastLineIsLeftOutWithAWarning) {
    const struct {
        const char* text;
        std::size_t actions;
        // Refreshes and ticks are separate counts. The cut "wait 2 ti" must add to neither, least
        // of all pass for a wait of 2 refreshes.
        std::uint64_t endRefresh, endTick;
        bool warned;
    } cases[] = {
        {"wait 2\nkey k\nm", 1, 2, 0, true},
        {"wait 2\nwait 3", 0, 5, 0, false},
        {"key k\nwait 2\nkey a", 2, 2, 0, false},
        {"type ab~", 0, 0, 0, true},        // no half of the line's keys
        {"wait 2\nclick 1", 0, 2, 0, true}, // nor half a click
        {"wait 1 ticks\nwait 2 ti", 0, 0, 1, true},
        {"wait 2\nskip 99999999999", 0, 2, 0, true},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        Script s;
        std::string error, warning;
        ASSERT_TRUE(parseScript(in, s, error, &warning)) << c.text << ": " << error;
        EXPECT_EQ(s.actions.size(), c.actions) << c.text;
        EXPECT_EQ(s.endRefresh, c.endRefresh) << c.text;
        EXPECT_EQ(s.endTick, c.endTick) << c.text;
        EXPECT_TRUE(s.skips.empty()) << c.text;
        EXPECT_EQ(!warning.empty(), c.warned) << c.text << ": " << warning;
    }
    // Only the last line can be a cut.
    std::istringstream in("m\nwait 2");
    Script s;
    std::string error;
    // The same "m" is forgiven in the table's first row; here a newline follows it, so it is an
    // error.
    EXPECT_FALSE(parseScript(in, s, error));
    EXPECT_EQ(error, "line 1: unknown command 'm'");
}

} // namespace
} // namespace blockshift::run

namespace blockshift::run {
namespace {

// A check reads no further than its reach, however long the script goes on: to the first
// line whose waits pass the refresh limit, or past its bytes by a line at most.
TEST(RunScript, ACheckStopsAtItsReach) {
    const struct {
        const char* head;
        const char* repeated;
        CheckReach reach;
        std::uint64_t mostServed;
        bool whole;
        const char* error;
    } cases[] = {
        {"", "wait 1\n", {100}, 101 * 7, false, ""},
        {"# a recording\n", "wait 2 ticks\nwait 1\n# and so on\n", {100}, 14 + 101 * 32, false, ""},
        {"key k\nwait 50\n", "wait 1\n", {.bytes = 1000}, 1000 + 7, false, ""},
        {"wait 1\nwait 2\n", "", {10, 1000}, 14, true, ""},
        {"wait 1\nfrobnicate\n", "wait 1\n", {1}, 18, true, "line 2: unknown command"},
        // A bad line past the limit is none of the run's business.
        {"wait 2\nfrobnicate\n", "wait 1\n", {1}, 18, false, ""},
        {"",
         "# nothing but comments\n\nwait 0\n",
         {},
         (65537 / 3 + 1) * 31,
         true,
         "line 65537: more than 65536 lines in a row at refresh 0 with neither a command nor a "
         "wait that lets a refresh pass"},
    };
    for (const auto& c : cases) {
        testing::EndlessScript endless(c.head, c.repeated);
        std::istream in(&endless);
        const ScriptCheck check = checkScript(in, c.reach);
        EXPECT_LE(endless.served(), c.mostServed) << c.head << c.repeated;
        EXPECT_EQ(check.whole, c.whole) << c.head << c.repeated;
        EXPECT_EQ(check.error.rfind(c.error, 0), 0u) << c.head << c.repeated << ": " << check.error;
        if (!*c.error) {
            EXPECT_EQ(check.error, "");
        }
    }
}

} // namespace
} // namespace blockshift::run

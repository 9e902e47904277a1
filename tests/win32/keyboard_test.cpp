// Key messages as a Windows window gets them (WM_KEYDOWN's set-1 scan code and extended bit,
// then the WM_CHAR that TranslateMessage puts behind it) become BIOS keystrokes; the keys the
// host keeps for itself come back as host keys, F10 after going to the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hosts/win32/keyboard.hpp"

namespace blockshift::platform::win32 {
namespace {

// Strokes are logged as scan code and character in hex, so the A key typing "a" reads 1E:61. Shift
// and mouse events are left out of the log, so no case here checks them.
struct Sink : HostEvents {
    std::vector<std::string> log;
    void onKeyStroke(KeyStroke k) override {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02X:%02X", k.scan, k.ch);
        log.push_back(buf);
    }
    void onShiftFlags(std::uint8_t) override {}
    void onMouseMoved(int, int) override {}
    void onMouseButtons(std::uint8_t) override {}
    void onCtrlBreak() override { log.push_back("break"); }
    void onQuit() override {}
};

// One window message of either kind: a character uses only unit, a key press the other fields. The
// helpers and the Ctrl+Break row fill it by position, so a new field belongs at the end.
struct Msg {
    enum Kind { down, chr } kind;
    std::uint8_t scan = 0;
    bool extended = false;
    KeyState state{};
    char16_t unit = 0;
    // The letter the layout gives the key, or 0 when it gives none from the Latin alphabet.
    char letter = 0;
    bool repeat = false;
    bool breakKey = false;
};
Msg key(std::uint8_t scan, KeyState s = {}, char letter = 0) {
    return {Msg::down, scan, false, s, 0, letter};
}
// The extended bit alone tells a grey key from the keypad key with the same scan code: 35 with it
// is the keypad's slash.
Msg grey(std::uint8_t scan, KeyState s = {}) {
    return {Msg::down, scan, true, s};
}
Msg ch(char16_t unit) {
    return {Msg::chr, 0, false, {}, unit};
}

KeyState shift() { KeyState s; s.leftShift = true; return s; }
KeyState ctrl() { KeyState s; s.ctrl = true; return s; }
KeyState alt() { KeyState s; s.leftAlt = true; return s; }
// Windows reports AltGr as Ctrl together with the right Alt, so both are set. The translator has
// to tell this from a real Ctrl or Alt combination.
KeyState altGr() { KeyState s; s.ctrl = true; s.rightAlt = true; return s; }
KeyState numLock() { KeyState s; s.numLock = true; return s; }

// The log must match expected exactly, and last is what the final key press returned. Characters
// return nothing, so a case of characters alone keeps none.
struct Case {
    const char* name;
    std::vector<Msg> messages;
    std::vector<std::string> expected;
    HostKey last = HostKey::none;
};

TEST(Win32Keyboard, MessagesBecomeBiosKeystrokes) {
    const Case cases[] = {
        {"a letter types its character with its key's scan code", {key(0x1E, {}, 'a'), ch(u'a')}, {"1E:61"}},
        {"a French layout's A key types its own letter", {key(0x10, {}, 'a'), ch(u'a')}, {"10:61"}},
        {"Shift gives the capital the layout typed", {key(0x1E, shift(), 'a'), ch(u'A')}, {"1E:41"}},
        {"a letter of a non-Latin layout types its US letter", {key(0x1E, {}, 0), ch(u'ф')}, {"1E:61"}},
        {"a national letter is code page 437", {key(0x27, {}, 0), ch(u'ö')}, {"27:94"}},
        {"AltGr types the layout's character, not a Ctrl or Alt key", {key(0x10, altGr(), 'q'), ch(u'@')}, {"10:40"}},
        {"Ctrl with the layout's letter gives its control code", {key(0x2C, ctrl(), 'y'), ch(0x19)}, {"2C:19"}},
        {"Alt with a letter gives the scan code only", {key(0x1E, alt(), 'a'), ch(u'a')}, {"1E:00"}},
        {"Esc comes from the key, its control character not again", {key(0x01), ch(0x1B)}, {"01:1B"}},
        {"Enter and keypad Enter", {key(0x1C), ch(0x0D), grey(0x1C), ch(0x0D)}, {"1C:0D", "1C:0D"}},
        {"the grey cursor keys by their E0 prefix", {grey(0x48), grey(0x4B)}, {"48:00", "4B:00"}},
        {"the keypad's digits with Num Lock, their WM_CHAR not again", {key(0x48, numLock()), ch(u'8')}, {"48:38"}},
        {"the keypad's cursor words without Num Lock", {key(0x48)}, {"48:00"}},
        {"keypad / by its prefix, its character not again", {grey(0x35), ch(u'/')}, {"35:2F"}},
        {"Space", {key(0x39), ch(u' ')}, {"39:20"}},
        {"a character with no key message (an input method) takes the US scan code", {ch(u'b')}, {"30:62"}},
        {"a character beyond the BMP in a surrogate pair is none the PC has", {ch(0xD83D), ch(0xDE00)}, {}},
        {"F1 and Shift+F2", {key(0x3B), key(0x3C, shift())}, {"3B:00", "55:00"}},
        {"F10 goes to the game first, then opens the card", {key(0x44)}, {"44:00"}, HostKey::help},
        {"F11 is the host's", {key(0x57)}, {}, HostKey::toggleFullScreen},
        {"Alt+Enter is the host's", {key(0x1C, alt())}, {}, HostKey::toggleFullScreen},
        {"F12 is the host's", {key(0x58)}, {}, HostKey::screenshot},
        {"Ctrl+Break", {{Msg::down, 0x46, true, ctrl(), 0, 0, false, true}}, {"break"}},
        {"Pause alone does nothing", {key(0x45)}, {}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh translator, since a key press is remembered until its character
        // comes and could otherwise leak into the next case.
        KeyTranslator keys;
        Sink sink;
        HostKey last = HostKey::none;
        for (const Msg& m : c.messages) {
            if (m.kind == Msg::chr) {
                keys.character(m.unit, sink);
                // The character is joined to the key pressed before it: scan 27 followed by ö is
                // logged as 27:94, where 94 is ö in code page 437.
                continue;
            }
            KeyDown d;
            d.scan = m.scan;
            d.extended = m.extended;
            d.state = m.state;
            d.layoutLetter = m.letter;
            d.repeat = m.repeat;
            d.breakKey = m.breakKey;
            // Each press overwrites the result of the one before. F10 both logs a stroke and
            // returns a host key, so the log and the result are checked separately.
            last = keys.keyDown(d, sink);
        }
        EXPECT_EQ(sink.log, c.expected) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

// The key that closes the controls card is the card's: its character must not reach the game
// once the card is gone.
TEST(Win32Keyboard, AForgottenKeyTypesNothing) {
    KeyTranslator keys;
    Sink sink;
    KeyDown d;
    d.scan = 0x1E;
    d.layoutLetter = 'a';
    // Nothing is logged yet for a plain letter: the stroke waits for the character message.
    keys.keyDown(d, sink);
    keys.forget();
    // Forgetting the scan code alone would not be enough. A character without a key press is still
    // typed with its US scan code, as the table's "b" shows, so forget() must also make the
    // translator drop this one.
    keys.character(u'a', sink);
    EXPECT_TRUE(sink.log.empty());
    keys.keyDown(d, sink); // the next key types again
    keys.character(u'a', sink);
    // Exactly one stroke shows both that typing resumed and that the forgotten one did not turn up
    // late.
    EXPECT_EQ(sink.log, std::vector<std::string>{"1E:61"});
}

} // namespace
} // namespace blockshift::platform::win32

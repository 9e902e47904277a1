// Key events as the window system delivers them (a key event, then the text it typed) become
// BIOS keystrokes: the set-1 scan code of the physical key and the character code.
#include "host_fixture.hpp"

namespace blockshift::platform::sdl::testing {
namespace {

// One queued event, of whichever kind. The factories below fill only the leading fields, so the
// rest keep their defaults. For a text event pushAll reads nothing but utf8, and for a key event
// it never reads utf8.
struct Ev {
    enum Kind { down, up, text } kind;
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
    SDL_Keycode sym = 0;
    Uint16 mod = 0;
    const char* utf8 = nullptr;
    int repeat = 0;
};
// A fresh press: repeat stays 0, which tells it apart from again(). Such a press types nothing by
// itself in the event list; a printable key needs a text() after it, as the window system would
// send.
Ev key(SDL_Scancode c, SDL_Keycode s, Uint16 m = 0) {
    return {Ev::down, c, s, m};
}
// The same press with SDL's repeat flag set, as for a key held down. Toggles and Ctrl+Break must
// ignore it, while letters and cursor keys must type again.
Ev again(SDL_Scancode c, SDL_Keycode s, Uint16 m = 0) {
    return {Ev::down, c, s, m, nullptr, 1};
}
// The modifiers are those in force after the release, so letting go of the last Shift carries 0.
Ev release(SDL_Scancode c, SDL_Keycode s, Uint16 m = 0) {
    return {Ev::up, c, s, m};
}
// Only the pointer is kept, so the bytes must outlive the event; the tests pass string literals.
Ev text(const char* t) {
    return {Ev::text, SDL_SCANCODE_UNKNOWN, 0, 0, t};
}

// Queues the events in list order without pumping, so a whole list reaches the host in a single
// pump. Tests of order, such as flags against keys, depend on that.
void pushAll(const std::vector<Ev>& events) {
    for (const Ev& e : events) {
        if (e.kind == Ev::text) {
            pushText(e.utf8);
        } else {
            pushKey(e.kind == Ev::down, e.code, e.sym, e.mod, e.repeat);
        }
    }
}

// Turns keystrokes into text so that a failed comparison prints readable codes: {0x1E, 'a'} then
// {0x48, 0} becomes "1E:61 48:00 ". An empty list gives an empty string.
std::string show(const std::vector<KeyStroke>& keys) {
    std::string s;
    char buf[16];
    for (const KeyStroke& k : keys) {
        std::snprintf(buf, sizeof buf, "%02X:%02X ", k.scan, k.ch);
        s += buf;
    }
    return s;
}

// A row of the table: the events of one pump and exactly the keystrokes they must yield, in order.
// An empty expected list means that nothing may reach the game.
struct Case {
    const char* name;
    std::vector<Ev> events;
    std::vector<KeyStroke> expected;
};

// Each test gets its own window and recorder, since GoogleTest builds a new fixture for each.
// Within one test the host lives on between calls to run(), and its state with it.
class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        host = openHost(640, 400);
        ASSERT_TRUE(host);
        // Takes in the events of the window's opening first, so they do not mix with those a test
        // pushes.
        settle(*host, rec);
    }
    // Clears the whole recorder, not just the keys, before pumping once. Afterwards rec holds the
    // shifts, freezes and breaks of this call alone, so a test must check them before it calls
    // run() again.
    std::vector<KeyStroke> run(const std::vector<Ev>& events) {
        rec = {};
        pushAll(events);
        host->pump(rec);
        return rec.keys;
    }
    std::unique_ptr<SdlHost> host;
    Recorder rec;
};

TEST_F(Keyboard, EveryKeyTheGameUsesGivesItsScanAndCharacterCodes) {
    using K = KeyStroke;
    // Ctrl keeps the low five bits of the letter: 'z' is 0x7A, giving 0x1A. With the Cyrillic sym
    // 0x437 the physical P key stands in, so Ctrl gives 0x10. F1 is 0x3B plain, but 0x54, 0x5E and
    // 0x68 with Shift, Ctrl and Alt. Text that comes without a key gets the scan code of the US
    // key for each character, so "k+" makes two keystrokes.
    const Case cases[] = {
        {"letter", {key(SDL_SCANCODE_A, 'a'), text("a")}, {K{0x1E, 'a'}}},
        {"Shift letter", {key(SDL_SCANCODE_A, 'a', KMOD_LSHIFT), text("A")}, {K{0x1E, 'A'}}},
        {"Caps Lock letter", {key(SDL_SCANCODE_A, 'a', KMOD_CAPS), text("A")}, {K{0x1E, 'A'}}},
        {"the layout decides the letter", {key(SDL_SCANCODE_Q, 'a'), text("a")}, {K{0x10, 'a'}}},
        {"Ctrl letters are control codes",
         {key(SDL_SCANCODE_A, 'a', KMOD_LCTRL), key(SDL_SCANCODE_Z, 'z', KMOD_RCTRL),
          key(SDL_SCANCODE_H, 'h', KMOD_LCTRL | KMOD_LSHIFT)},
         {K{0x1E, 0x01}, K{0x2C, 0x1A}, K{0x23, 0x08}}},
        {"Ctrl letter of the layout", {key(SDL_SCANCODE_Q, 'a', KMOD_LCTRL)}, {K{0x10, 0x01}}},
        {"Ctrl letter of a non-Latin layout",
         {key(SDL_SCANCODE_P, 0x437, KMOD_LCTRL)},
         {K{0x19, 0x10}}},
        {"Alt letter has no character",
         {key(SDL_SCANCODE_A, 'a', KMOD_LALT), text("a")},
         {K{0x1E, 0}}},
        {"AltGr types what the layout says",
         {key(SDL_SCANCODE_Q, 'q', KMOD_RALT), text("@")},
         {K{0x10, '@'}}},
        {"Space, and its text does not come twice",
         {key(SDL_SCANCODE_SPACE, ' '), text(" ")},
         {K{0x39, 0x20}}},
        {"Enter, Backspace, Esc, Tab",
         {key(SDL_SCANCODE_RETURN, SDLK_RETURN), key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
          key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), key(SDL_SCANCODE_TAB, SDLK_TAB)},
         {K{0x1C, 0x0D}, K{0x0E, 0x08}, K{0x01, 0x1B}, K{0x0F, 0x09}}},
        {"keypad Enter is Enter", {key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, {K{0x1C, 0x0D}}},
        {"Ctrl Enter and Ctrl Backspace",
         {key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL),
          key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL)},
         {K{0x1C, 0x0A}, K{0x0E, 0x7F}}},
        {"+ with Shift on a US keyboard",
         {key(SDL_SCANCODE_EQUALS, '=', KMOD_LSHIFT), text("+")},
         {K{0x0D, '+'}}},
        {"+ on its own key (German layout)",
         {key(SDL_SCANCODE_RIGHTBRACKET, '+'), text("+")},
         {K{0x1B, '+'}}},
        {"-", {key(SDL_SCANCODE_MINUS, '-'), text("-")}, {K{0x0C, '-'}}},
        {"keypad + and -",
         {key(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), text("+"),
          key(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), text("-")},
         {K{0x4E, '+'}, K{0x4A, '-'}}},
        {"digit", {key(SDL_SCANCODE_1, '1'), text("1")}, {K{0x02, '1'}}},
        {"F1 to F4, F5, F9",
         {key(SDL_SCANCODE_F1, SDLK_F1), key(SDL_SCANCODE_F2, SDLK_F2),
          key(SDL_SCANCODE_F3, SDLK_F3), key(SDL_SCANCODE_F4, SDLK_F4),
          key(SDL_SCANCODE_F5, SDLK_F5), key(SDL_SCANCODE_F9, SDLK_F9)},
         {K{0x3B, 0}, K{0x3C, 0}, K{0x3D, 0}, K{0x3E, 0}, K{0x3F, 0}, K{0x43, 0}}},
        {"F1 with Shift, Ctrl, Alt",
         {key(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT), key(SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL),
          key(SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT)},
         {K{0x54, 0}, K{0x5E, 0}, K{0x68, 0}}},
        {"cursor keys",
         {key(SDL_SCANCODE_UP, SDLK_UP), key(SDL_SCANCODE_DOWN, SDLK_DOWN),
          key(SDL_SCANCODE_LEFT, SDLK_LEFT), key(SDL_SCANCODE_RIGHT, SDLK_RIGHT)},
         {K{0x48, 0}, K{0x50, 0}, K{0x4B, 0}, K{0x4D, 0}}},
        {"cursor keys with Shift are the same keystrokes",
         {key(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT),
          key(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RSHIFT)},
         {K{0x48, 0}, K{0x4B, 0}}},
        {"keypad cursor keys without Num Lock",
         {key(SDL_SCANCODE_KP_8, SDLK_KP_8), key(SDL_SCANCODE_KP_2, SDLK_KP_2),
          key(SDL_SCANCODE_KP_4, SDLK_KP_4), key(SDL_SCANCODE_KP_6, SDLK_KP_6)},
         {K{0x48, 0}, K{0x50, 0}, K{0x4B, 0}, K{0x4D, 0}}},
        {"keypad digit with Num Lock, once",
         {key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), text("8")},
         {K{0x48, '8'}}},
        {"Shift turns a Num Lock digit back into a cursor key",
         {key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT)},
         {K{0x48, 0}}},
        {"host key repeat repeats keystrokes",
         {key(SDL_SCANCODE_A, 'a'), text("a"), again(SDL_SCANCODE_A, 'a'), text("a"),
          key(SDL_SCANCODE_UP, SDLK_UP), again(SDL_SCANCODE_UP, SDLK_UP)},
         {K{0x1E, 'a'}, K{0x1E, 'a'}, K{0x48, 0}, K{0x48, 0}}},
        {"F11 and Alt+Enter stay with the host",
         {key(SDL_SCANCODE_F11, SDLK_F11), key(SDL_SCANCODE_F11, SDLK_F11),
          key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
          key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT)},
         {}},
        {"Pause alone does nothing", {key(SDL_SCANCODE_PAUSE, SDLK_PAUSE)}, {}},
        {"text from an input method, with no key of its own",
         {text("k+")},
         {K{0x25, 'k'}, K{0x0D, '+'}}},
        {"a letter key of a non-Latin layout types its US letter",
         {key(SDL_SCANCODE_P, 0x437), text("з"), key(SDL_SCANCODE_P, 0x437, KMOD_LSHIFT),
          text("З")},
         {K{0x19, 'p'}, K{0x19, 'P'}}},
        {"national letters in the PC's code page",
         {key(SDL_SCANCODE_LEFTBRACKET, 0xFC), text("ü")},
         {K{0x1A, 0x81}}},
        {"a dead key types nothing until its letter",
         {key(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE), release(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE),
          key(SDL_SCANCODE_E, 'e'), text("è")},
         {K{0x12, 0x8A}}},
        {"a key with no BIOS keystroke", {key(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)}, {}},
    };
    // All rows share one host, so a row must leave no state behind that changes the next: a single
    // F11 would leave the window full screen for the rest.
    for (const Case& c : cases) {
        EXPECT_EQ(show(run(c.events)), show(c.expected)) << c.name;
    }
    EXPECT_FALSE(host->fullScreen()) << "F11 twice and Alt+Enter twice end where they began";
}

TEST_F(Keyboard, ShiftFlagsFollowTheModifiersInOrderWithTheKeys) {
    // The flag bits are 0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt, 0x20 Num Lock and
    // 0x40 Caps Lock. Right Shift with Ctrl and Alt is thus 0x0D, and the last release, which
    // carries both locks, gives 0x60.
    run({key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
         key(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT),
         key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_LSHIFT | KMOD_RSHIFT),
         release(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_RSHIFT),
         key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_RSHIFT | KMOD_LCTRL),
         key(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT),
         release(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_NUM | KMOD_CAPS)});
    // Seven events leave six entries, because Up carries the same left Shift as the event before
    // it.
    EXPECT_EQ(rec.shifts, (std::vector<std::uint8_t>{0x02, 0x03, 0x01, 0x05, 0x0D, 0x60}));
    // Modifier keys change the flags but make no keystroke; only Up does.
    EXPECT_EQ(show(rec.keys), show({KeyStroke{0x48, 0}}));
}

// F10 is a keystroke of the PC's, which the game takes with the shift flags of its moment, and
// also the card's key: the card holds the PC still, and what closes it is its own.
TEST_F(Keyboard, F10ReachesTheGameWithItsShiftFlagsAndTheCardTakesWhatFollows) {
    // The F10 repeat comes while the card is open: it must neither type a second F10 nor close the
    // card, which is left to the A.
    run({key(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT), release(SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT),
         release(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0), key(SDL_SCANCODE_F10, SDLK_F10, 0),
         again(SDL_SCANCODE_F10, SDLK_F10, 0), key(SDL_SCANCODE_A, 'a', KMOD_LSHIFT), text("A")});
    EXPECT_EQ(show(rec.keys), show({KeyStroke{0x48, 0}, KeyStroke{0x44, 0}}));
    // The A that closes the card carries left Shift, yet the last flags recorded in this pump are
    // still those of F10.
    EXPECT_EQ(rec.shifts.back(), 0) << "F10 came without Shift";
    EXPECT_EQ(rec.freezes, (std::vector<bool>{true, false})) << "opened by F10, closed by A";
    // The letter that closed the card typed nothing; the next pump tells the flags again.
    const std::size_t shifts = rec.shifts.size();
    // Pumps directly instead of through run(), so the recorder keeps its earlier entries and a
    // late keystroke from the closing A would show up as a third key.
    host->pump(rec);
    EXPECT_TRUE(rec.keys.size() == 2u);
    EXPECT_GE(rec.shifts.size(), shifts);
    rec = {};
    // With the card closed, the same key and text that were swallowed before must type normally.
    run({key(SDL_SCANCODE_A, 'a'), text("a")});
    EXPECT_EQ(show(rec.keys), show({KeyStroke{0x1E, 'a'}}));
}

TEST_F(Keyboard, CtrlPauseIsCtrlBreakAndNoKeystroke) {
    run({key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL),
         again(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL)});
    // The second event is a repeat of the held key, so it must not count as another break.
    EXPECT_EQ(rec.ctrlBreaks, 1);
    EXPECT_TRUE(rec.keys.empty());
}

TEST_F(Keyboard, FullScreenTogglesWithF11AndAltEnterAndRedrawsAtTheNewSize) {
    const DacPalette dac = gameDac();
    const FrameBuffer frame = pattern();
    Presenter present(*host);
    // Shows the picture once before any toggle, so the later calls pass an unchanged frame and
    // palette and only the window's change can cause a redraw.
    present(frame, dac);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();

    run({key(SDL_SCANCODE_F11, SDLK_F11)});
    EXPECT_TRUE(host->fullScreen());
    // The window system applies the new size in its own time; the picture can be measured only
    // once that has settled.
    settle(*host, rec);
    EXPECT_EQ(host->picture(), pictureRect(desktop.w, desktop.h));
    // Read after settling, so that the count rises by exactly the one present that follows.
    std::uint64_t shown = host->shownFrames();
    present(frame, dac);
    EXPECT_EQ(host->shownFrames(), shown + 1) << "nothing changed but the window";
    expectShows(*host, frame, dac);

    run({again(SDL_SCANCODE_F11, SDLK_F11)});
    EXPECT_TRUE(host->fullScreen()) << "a held F11 toggles once";
    run({key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)});
    EXPECT_FALSE(host->fullScreen());
    // Covers the Alt+Enter run only, as run() has cleared what came before.
    EXPECT_TRUE(rec.keys.empty());
    settle(*host, rec);
    // Back at 640 x 400: a 4:3 picture 400 high is 533 wide, which leaves 107 columns, and the
    // left bar takes 53 of them.
    EXPECT_EQ(host->picture(), (PixelRect{53, 0, 533, 400}));
    shown = host->shownFrames();
    // Leaving full screen must force a redraw as entering it did, though frame and palette are
    // still the same.
    present(frame, dac);
    EXPECT_EQ(host->shownFrames(), shown + 1);
    expectShows(*host, frame, dac);
}

} // namespace
} // namespace blockshift::platform::sdl::testing

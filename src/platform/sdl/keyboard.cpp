/*
 * Turns SDL key and text events into BIOS keystrokes and shift flags. keyDown looks the key up in
 * a table; where the layout decides the character, it only leaves a pending scan code, and the
 * text event that follows supplies the character in textInput. Other keystrokes are delivered at
 * once, and the text they cause is swallowed. A Shift that was down at a keystroke stays reported
 * until the program has taken that keystroke, even if the key is up by then. The events must
 * therefore arrive in SDL's order, with refresh called between them to let such a hold end.
 */
#include "platform/sdl/keyboard.hpp"

#include <utility>

#include "platform/key_text.hpp"

namespace blockshift::platform::sdl {

namespace {

// A BIOS keystroke word: scan code in the high byte, character code in the low byte. 0 means
// the BIOS call of function 00h returns nothing for that combination (it exists only among the
// extended keystrokes of function 10h, or nowhere).
using Word = std::uint16_t;

enum class Kind : std::uint8_t {
    fixed,  // the four words below say everything
    text,   // the layout decides the character; Ctrl and Alt words below
    letter, // as text, with Ctrl giving the control code of the layout's letter
    keypad, // a digit with Num Lock (inverted by Shift), else the cursor word
};

struct KeyInfo {
    SDL_Scancode key;
    Kind kind;
    Word normal; // fixed: the word; text, letter: scan << 8; keypad: the digit's word
    Word shift;  // fixed: with Shift; keypad: the cursor word
    Word ctrl;
    Word alt;
    bool typesText = false; // the host sends a text event for the key, to be swallowed
};

constexpr Word scanOnly(std::uint8_t scan) {
    return static_cast<Word>(scan << 8);
}

constexpr KeyInfo fixed(SDL_Scancode k, Word n, Word s, Word c, Word a, bool typesText = false) {
    return {k, Kind::fixed, n, s, c, a, typesText};
}
// The Shift word is 0 because a shifted character arrives as text.
constexpr KeyInfo text(SDL_Scancode k, std::uint8_t scan, Word c, Word a) {
    return {k, Kind::text, scanOnly(scan), 0, c, a};
}
// The Ctrl word is 0 because keyDown works it out from the layout's letter. Alt gives the scan
// code with character 0.
constexpr KeyInfo letter(SDL_Scancode k, std::uint8_t scan) {
    return {k, Kind::letter, scanOnly(scan), 0, 0, scanOnly(scan)};
}
constexpr KeyInfo keypad(SDL_Scancode k, Word digit, Word cursor, Word c) {
    return {k, Kind::keypad, digit, cursor, c, 0, true};
}
// n counts from 0 for F1. Each modifier has its own run of ten scan codes, so Shift+F3 (n is 2)
// gives 0x54 + 2, the word 0x5600.
constexpr KeyInfo function(SDL_Scancode k, int n) {
    return fixed(k, scanOnly(0x3B + n), scanOnly(0x54 + n), scanOnly(0x5E + n), scanOnly(0x68 + n));
}

// A key that is not listed gives no keystroke of its own, but text it types still passes through
// textInput, with the scan code from usScanOf.
constexpr KeyInfo kKeys[] = {
    fixed(SDL_SCANCODE_ESCAPE, 0x011B, 0x011B, 0x011B, 0),
    fixed(SDL_SCANCODE_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    fixed(SDL_SCANCODE_TAB, 0x0F09, 0x0F00, 0, 0),
    fixed(SDL_SCANCODE_RETURN, 0x1C0D, 0x1C0D, 0x1C0A, 0),
    fixed(SDL_SCANCODE_KP_ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0),
    fixed(SDL_SCANCODE_SPACE, 0x3920, 0x3920, 0x3920, 0x3920, true),
    fixed(SDL_SCANCODE_KP_PLUS, 0x4E2B, 0x4E2B, 0, 0, true),
    fixed(SDL_SCANCODE_KP_MINUS, 0x4A2D, 0x4A2D, 0, 0, true),
    fixed(SDL_SCANCODE_KP_MULTIPLY, 0x372A, 0x372A, 0, 0, true),
    fixed(SDL_SCANCODE_KP_DIVIDE, 0x352F, 0x352F, 0, 0, true),
    // The grey cursor block: function 00h gives them as the keypad's cursor keys.
    fixed(SDL_SCANCODE_UP, 0x4800, 0x4800, 0, 0),
    fixed(SDL_SCANCODE_DOWN, 0x5000, 0x5000, 0, 0),
    fixed(SDL_SCANCODE_LEFT, 0x4B00, 0x4B00, 0x7300, 0),
    fixed(SDL_SCANCODE_RIGHT, 0x4D00, 0x4D00, 0x7400, 0),
    fixed(SDL_SCANCODE_HOME, 0x4700, 0x4700, 0x7700, 0),
    fixed(SDL_SCANCODE_END, 0x4F00, 0x4F00, 0x7500, 0),
    fixed(SDL_SCANCODE_PAGEUP, 0x4900, 0x4900, 0x8400, 0),
    fixed(SDL_SCANCODE_PAGEDOWN, 0x5100, 0x5100, 0x7600, 0),
    fixed(SDL_SCANCODE_INSERT, 0x5200, 0x5200, 0, 0),
    fixed(SDL_SCANCODE_DELETE, 0x5300, 0x5300, 0, 0),
    keypad(SDL_SCANCODE_KP_7, 0x4737, 0x4700, 0x7700),
    keypad(SDL_SCANCODE_KP_8, 0x4838, 0x4800, 0),
    keypad(SDL_SCANCODE_KP_9, 0x4939, 0x4900, 0x8400),
    keypad(SDL_SCANCODE_KP_4, 0x4B34, 0x4B00, 0x7300),
    keypad(SDL_SCANCODE_KP_5, 0x4C35, 0, 0),
    keypad(SDL_SCANCODE_KP_6, 0x4D36, 0x4D00, 0x7400),
    keypad(SDL_SCANCODE_KP_1, 0x4F31, 0x4F00, 0x7500),
    keypad(SDL_SCANCODE_KP_2, 0x5032, 0x5000, 0),
    keypad(SDL_SCANCODE_KP_3, 0x5133, 0x5100, 0x7600),
    keypad(SDL_SCANCODE_KP_0, 0x5230, 0x5200, 0),
    keypad(SDL_SCANCODE_KP_PERIOD, 0x532E, 0x5300, 0),
    function(SDL_SCANCODE_F1, 0),
    function(SDL_SCANCODE_F2, 1),
    function(SDL_SCANCODE_F3, 2),
    function(SDL_SCANCODE_F4, 3),
    function(SDL_SCANCODE_F5, 4),
    function(SDL_SCANCODE_F6, 5),
    function(SDL_SCANCODE_F7, 6),
    function(SDL_SCANCODE_F8, 7),
    function(SDL_SCANCODE_F9, 8),
    function(SDL_SCANCODE_F10, 9),
    text(SDL_SCANCODE_1, 0x02, 0, 0x7800),
    text(SDL_SCANCODE_2, 0x03, 0x0300, 0x7900),
    text(SDL_SCANCODE_3, 0x04, 0, 0x7A00),
    text(SDL_SCANCODE_4, 0x05, 0, 0x7B00),
    text(SDL_SCANCODE_5, 0x06, 0, 0x7C00),
    text(SDL_SCANCODE_6, 0x07, 0x071E, 0x7D00),
    text(SDL_SCANCODE_7, 0x08, 0, 0x7E00),
    text(SDL_SCANCODE_8, 0x09, 0, 0x7F00),
    text(SDL_SCANCODE_9, 0x0A, 0, 0x8000),
    text(SDL_SCANCODE_0, 0x0B, 0, 0x8100),
    text(SDL_SCANCODE_MINUS, 0x0C, 0x0C1F, 0x8200),
    text(SDL_SCANCODE_EQUALS, 0x0D, 0, 0x8300),
    text(SDL_SCANCODE_LEFTBRACKET, 0x1A, 0x1A1B, 0),
    text(SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0x1B1D, 0),
    text(SDL_SCANCODE_BACKSLASH, 0x2B, 0x2B1C, 0),
    text(SDL_SCANCODE_NONUSHASH, 0x2B, 0x2B1C, 0),
    text(SDL_SCANCODE_SEMICOLON, 0x27, 0, 0),
    text(SDL_SCANCODE_APOSTROPHE, 0x28, 0, 0),
    text(SDL_SCANCODE_GRAVE, 0x29, 0, 0),
    text(SDL_SCANCODE_COMMA, 0x33, 0, 0),
    text(SDL_SCANCODE_PERIOD, 0x34, 0, 0),
    text(SDL_SCANCODE_SLASH, 0x35, 0, 0),
    text(SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0, 0),
    letter(SDL_SCANCODE_A, 0x1E),
    letter(SDL_SCANCODE_B, 0x30),
    letter(SDL_SCANCODE_C, 0x2E),
    letter(SDL_SCANCODE_D, 0x20),
    letter(SDL_SCANCODE_E, 0x12),
    letter(SDL_SCANCODE_F, 0x21),
    letter(SDL_SCANCODE_G, 0x22),
    letter(SDL_SCANCODE_H, 0x23),
    letter(SDL_SCANCODE_I, 0x17),
    letter(SDL_SCANCODE_J, 0x24),
    letter(SDL_SCANCODE_K, 0x25),
    letter(SDL_SCANCODE_L, 0x26),
    letter(SDL_SCANCODE_M, 0x32),
    letter(SDL_SCANCODE_N, 0x31),
    letter(SDL_SCANCODE_O, 0x18),
    letter(SDL_SCANCODE_P, 0x19),
    letter(SDL_SCANCODE_Q, 0x10),
    letter(SDL_SCANCODE_R, 0x13),
    letter(SDL_SCANCODE_S, 0x1F),
    letter(SDL_SCANCODE_T, 0x14),
    letter(SDL_SCANCODE_U, 0x16),
    letter(SDL_SCANCODE_V, 0x2F),
    letter(SDL_SCANCODE_W, 0x11),
    letter(SDL_SCANCODE_X, 0x2D),
    letter(SDL_SCANCODE_Y, 0x15),
    letter(SDL_SCANCODE_Z, 0x2C),
};

const KeyInfo* find(SDL_Scancode key) {
    for (const KeyInfo& k : kKeys) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

// Valid for letter keys only: SDL numbers the scancodes A to Z in one run.
char usLetterOf(SDL_Scancode key) {
    return static_cast<char>('a' + (key - SDL_SCANCODE_A));
}

} // namespace

// Left and right Shift have a bit each, while either Ctrl or either Alt sets the same bit. Bits 4
// to 6 are the Scroll, Num and Caps Lock states.
std::uint8_t biosShiftFlags(std::uint16_t mod) {
    std::uint8_t f = 0;
    if (mod & KMOD_RSHIFT) f |= 0x01;
    if (mod & KMOD_LSHIFT) f |= 0x02;
    if (mod & KMOD_CTRL) f |= 0x04;
    if (mod & KMOD_ALT) f |= 0x08;
    if (mod & KMOD_SCROLL) f |= 0x10;
    if (mod & KMOD_NUM) f |= 0x20;
    if (mod & KMOD_CAPS) f |= 0x40;
    return f;
}

// All flags reach the sink through here, and only when they differ from the last ones told. The
// hold is tested first, so a keystroke taken since the last call no longer counts. A sink that
// keeps the default counts of 0 ends a hold at once.
void KeyTranslator::report(HostEvents& sink) {
    if (heldShift_ != 0 && sink.keyStrokesTaken() >= heldFor_) heldShift_ = 0;
    const int shown = flags_ | heldShift_;
    if (shown != lastReported_) {
        lastReported_ = shown;
        sink.onShiftFlags(static_cast<std::uint8_t>(shown));
    }
}

void KeyTranslator::reportShift(std::uint16_t mod, HostEvents& sink) {
    flags_ = biosShiftFlags(mod);
    report(sink);
}

// The queued count is read after the key has gone in, so it includes it: if this is keystroke 7,
// Shift stays reported until 7 have been taken. A later shifted keystroke replaces the hold with
// its own, longer one; one without Shift leaves it alone.
void KeyTranslator::deliver(KeyStroke key, HostEvents& sink) {
    sink.onKeyStroke(key);
    if ((flags_ & 0x03) != 0) {
        heldShift_ = flags_ & 0x03;
        heldFor_ = sink.keyStrokesQueued();
    }
}

void KeyTranslator::resync(std::uint16_t mod, HostEvents& sink) {
    reportShift(mod, sink);
}

// Ends a hold whose keystroke has been taken although no key event has come since; the modifiers
// stay as last reported.
void KeyTranslator::refresh(HostEvents& sink) {
    report(sink);
}

void KeyTranslator::keyUp(const SDL_KeyboardEvent& key, HostEvents& sink) {
    reportShift(key.keysym.mod, sink);
}

HostKey KeyTranslator::keyDown(const SDL_KeyboardEvent& key, HostEvents& sink) {
    const std::uint16_t mod = key.keysym.mod;
    const SDL_Scancode code = key.keysym.scancode;
    // This comes before any delivery, so that the sink has the flags when the keystroke arrives
    // and deliver finds them in flags_.
    reportShift(mod, sink);
    // A key whose text never came, such as a dead key, must not lend its scan code to the text of
    // this one.
    pending_.reset();
    swallowText_ = false;

    const bool alt = mod & KMOD_ALT;
    const bool repeat = key.repeat != 0;
    if (code == SDL_SCANCODE_F11 ||
        (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
        // A key held down repeats, and without this test it would switch the screen back and
        // forth.
        return repeat ? HostKey::none : HostKey::toggleFullScreen;
    }
    if (code == SDL_SCANCODE_F12) return repeat ? HostKey::none : HostKey::screenshot;
    if (code == SDL_SCANCODE_PAUSE) {
        // Pause on its own halts a real PC until the next key; here it does nothing.
        if ((mod & KMOD_CTRL) && !repeat) sink.onCtrlBreak();
        return HostKey::none;
    }

    const KeyInfo* k = find(code);
    if (k == nullptr) return HostKey::none;

    // Right Alt is AltGr on most layouts, where it types characters: those come as text.
    const bool altGr = mod & (KMOD_RALT | KMOD_MODE);
    const bool leftAlt = mod & KMOD_LALT;
    const bool ctrl = mod & KMOD_CTRL;
    const bool shift = mod & KMOD_SHIFT;
    const bool typing = k->kind == Kind::text || k->kind == Kind::letter;

    Word word = 0;
    // Right Alt wins even with Ctrl down, since some systems report AltGr as both. Ctrl or left
    // Alt without it goes on to the table's words.
    if (typing && (altGr || (!leftAlt && !ctrl))) {
        PendingText p;
        p.scan = static_cast<std::uint8_t>(k->normal >> 8);
        if (k->kind == Kind::letter) {
            p.letter = usLetterOf(code);
            // Shift and Caps Lock cancel out: the letter is a capital when exactly one of them is
            // on.
            p.upper = shift != ((mod & KMOD_CAPS) != 0);
        }
        pending_ = p;
        return HostKey::none;
    }
    if (k->kind == Kind::keypad) {
        // Shift inverts Num Lock on the keypad's digit keys.
        const bool digit = ((mod & KMOD_NUM) != 0) != shift;
        // Alt gives nothing, and Ctrl goes before the choice of digit or cursor. With Num Lock on,
        // keypad 7 gives 0x4737, and with Shift as well 0x4700.
        word = alt ? 0 : ctrl ? k->ctrl : digit ? k->normal : k->shift;
    } else if (alt) {
        word = k->alt;
    } else if (ctrl) {
        word = k->ctrl;
        if (k->kind == Kind::letter) {
            const SDL_Keycode sym = key.keysym.sym;
            const char l =
                (sym >= SDLK_a && sym <= SDLK_z) ? static_cast<char>(sym) : usLetterOf(code);
            // The scan code comes from the key's place and the control code from the layout's
            // letter. On a French keyboard the key at SDL_SCANCODE_A types q, the 17th letter, so
            // Ctrl gives 0x1E00 | 0x11 = 0x1E11. A key with no Latin letter uses its US one.
            word = static_cast<Word>(k->normal | (l - 'a' + 1));
        }
    } else {
        word = shift ? k->shift : k->normal;
    }
    // Set even when the word is 0, as the text event may come all the same. Without it Space would
    // arrive twice, from here and as text. If no text follows, the next keyDown clears it.
    swallowText_ = typing || k->typesText;
    if (word != 0) {
        deliver({static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)}, sink);
    }
    return HostKey::none;
}

void KeyTranslator::textInput(const char* utf8, HostEvents& sink) {
    if (swallowText_) {
        swallowText_ = false;
        return;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s != 0) {
        const char32_t c = nextCodePoint(s);
        std::uint8_t scan = usScanOf(c);
        std::uint8_t ch = 0;
        if (c >= 0x20 && c < 0x7F) {
            ch = static_cast<std::uint8_t>(c);
        } else if (const std::uint8_t code = cp437Of(c); code != 0) {
            ch = code;
        } else if (c >= 0x370 && pending_ && pending_->letter != 0) {
            // A letter key of a non-Latin layout types the letter it carries on a US keyboard.
            ch = static_cast<std::uint8_t>(pending_->upper ? pending_->letter - 0x20
                                                           : pending_->letter);
        } else {
            // A character with no code is dropped, and the pending key is spent with it.
            pending_.reset();
            continue;
        }
        // The key really pressed decides the scan code: on a German keyboard z comes from the key
        // at SDL_SCANCODE_Y and gets 0x15, not the 0x2C of a US Z.
        if (pending_) scan = pending_->scan;
        // Only the first character of the text belongs to the key; any that follow in the same
        // event keep the scan code from usScanOf.
        pending_.reset();
        deliver({scan, ch}, sink);
    }
}

} // namespace blockshift::platform::sdl

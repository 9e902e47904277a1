#include "platform/web/keyboard.hpp"

#include "platform/key_text.hpp"

namespace blockshift::platform::web {

namespace {

// A BIOS keystroke word: scan code in the high byte, character code in the low byte. 0 means
// the BIOS call of function 00h returns nothing for that combination.
using Word = std::uint16_t;

enum class Kind : std::uint8_t {
    fixed,  // the four words below say everything
    text,   // the layout decides the character; Ctrl and Alt words below
    letter, // as text, with Ctrl giving the control code of the layout's letter
    keypad, // a digit with Num Lock, else the cursor word
};

struct KeyInfo {
    std::string_view code;
    Kind kind;
    Word normal; // fixed: the word; text, letter: scan << 8; keypad: the digit's word
    Word shift;  // fixed: with Shift; keypad: the cursor word
    Word ctrl;
    Word alt;
    bool browserKey = false; // delivered, but the browser keeps its own use of it (reload...)
};

constexpr Word scanOnly(std::uint8_t scan) {
    return static_cast<Word>(scan << 8);
}
constexpr KeyInfo fixed(std::string_view k, Word n, Word s, Word c, Word a) {
    return {k, Kind::fixed, n, s, c, a};
}
constexpr KeyInfo text(std::string_view k, std::uint8_t scan, Word c, Word a) {
    return {k, Kind::text, scanOnly(scan), 0, c, a};
}
constexpr KeyInfo letter(std::string_view k, std::uint8_t scan) {
    return {k, Kind::letter, scanOnly(scan), 0, 0, scanOnly(scan)};
}
constexpr KeyInfo keypad(std::string_view k, Word digit, Word cursor, Word c) {
    return {k, Kind::keypad, digit, cursor, c, 0};
}
constexpr KeyInfo function(std::string_view k, int n) {
    return {k,
            Kind::fixed,
            scanOnly(static_cast<std::uint8_t>(0x3B + n)),
            scanOnly(static_cast<std::uint8_t>(0x54 + n)),
            scanOnly(static_cast<std::uint8_t>(0x5E + n)),
            scanOnly(static_cast<std::uint8_t>(0x68 + n)),
            n >= 4};
}

constexpr KeyInfo kKeys[] = {
    fixed("Escape", 0x011B, 0x011B, 0x011B, 0),
    fixed("Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    fixed("Tab", 0x0F09, 0x0F00, 0, 0),
    fixed("Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0),
    fixed("NumpadEnter", 0x1C0D, 0x1C0D, 0x1C0A, 0),
    fixed("Space", 0x3920, 0x3920, 0x3920, 0x3920),
    fixed("NumpadAdd", 0x4E2B, 0x4E2B, 0, 0),
    fixed("NumpadSubtract", 0x4A2D, 0x4A2D, 0, 0),
    fixed("NumpadMultiply", 0x372A, 0x372A, 0, 0),
    fixed("NumpadDivide", 0x352F, 0x352F, 0, 0),
    // The grey cursor block: function 00h gives them as the keypad's cursor keys.
    fixed("ArrowUp", 0x4800, 0x4800, 0, 0),
    fixed("ArrowDown", 0x5000, 0x5000, 0, 0),
    fixed("ArrowLeft", 0x4B00, 0x4B00, 0x7300, 0),
    fixed("ArrowRight", 0x4D00, 0x4D00, 0x7400, 0),
    fixed("Home", 0x4700, 0x4700, 0x7700, 0),
    fixed("End", 0x4F00, 0x4F00, 0x7500, 0),
    fixed("PageUp", 0x4900, 0x4900, 0x8400, 0),
    fixed("PageDown", 0x5100, 0x5100, 0x7600, 0),
    fixed("Insert", 0x5200, 0x5200, 0, 0),
    fixed("Delete", 0x5300, 0x5300, 0, 0),
    keypad("Numpad7", 0x4737, 0x4700, 0x7700),
    keypad("Numpad8", 0x4838, 0x4800, 0),
    keypad("Numpad9", 0x4939, 0x4900, 0x8400),
    keypad("Numpad4", 0x4B34, 0x4B00, 0x7300),
    keypad("Numpad5", 0x4C35, 0, 0),
    keypad("Numpad6", 0x4D36, 0x4D00, 0x7400),
    keypad("Numpad1", 0x4F31, 0x4F00, 0x7500),
    keypad("Numpad2", 0x5032, 0x5000, 0),
    keypad("Numpad3", 0x5133, 0x5100, 0x7600),
    keypad("Numpad0", 0x5230, 0x5200, 0),
    keypad("NumpadDecimal", 0x532E, 0x5300, 0),
    function("F1", 0),
    function("F2", 1),
    function("F3", 2),
    function("F4", 3),
    function("F5", 4),
    function("F6", 5),
    function("F7", 6),
    function("F8", 7),
    function("F9", 8),
    function("F10", 9),
    text("Digit1", 0x02, 0, 0x7800),
    text("Digit2", 0x03, 0x0300, 0x7900),
    text("Digit3", 0x04, 0, 0x7A00),
    text("Digit4", 0x05, 0, 0x7B00),
    text("Digit5", 0x06, 0, 0x7C00),
    text("Digit6", 0x07, 0x071E, 0x7D00),
    text("Digit7", 0x08, 0, 0x7E00),
    text("Digit8", 0x09, 0, 0x7F00),
    text("Digit9", 0x0A, 0, 0x8000),
    text("Digit0", 0x0B, 0, 0x8100),
    text("Minus", 0x0C, 0x0C1F, 0x8200),
    text("Equal", 0x0D, 0, 0x8300),
    text("BracketLeft", 0x1A, 0x1A1B, 0),
    text("BracketRight", 0x1B, 0x1B1D, 0),
    text("Backslash", 0x2B, 0x2B1C, 0),
    text("Semicolon", 0x27, 0, 0),
    text("Quote", 0x28, 0, 0),
    text("Backquote", 0x29, 0, 0),
    text("Comma", 0x33, 0, 0),
    text("Period", 0x34, 0, 0),
    text("Slash", 0x35, 0, 0),
    text("IntlBackslash", 0x56, 0, 0),
    letter("KeyA", 0x1E),
    letter("KeyB", 0x30),
    letter("KeyC", 0x2E),
    letter("KeyD", 0x20),
    letter("KeyE", 0x12),
    letter("KeyF", 0x21),
    letter("KeyG", 0x22),
    letter("KeyH", 0x23),
    letter("KeyI", 0x17),
    letter("KeyJ", 0x24),
    letter("KeyK", 0x25),
    letter("KeyL", 0x26),
    letter("KeyM", 0x32),
    letter("KeyN", 0x31),
    letter("KeyO", 0x18),
    letter("KeyP", 0x19),
    letter("KeyQ", 0x10),
    letter("KeyR", 0x13),
    letter("KeyS", 0x1F),
    letter("KeyT", 0x14),
    letter("KeyU", 0x16),
    letter("KeyV", 0x2F),
    letter("KeyW", 0x11),
    letter("KeyX", 0x2D),
    letter("KeyY", 0x15),
    letter("KeyZ", 0x2C),
};

const KeyInfo* find(std::string_view code) {
    for (const KeyInfo& k : kKeys) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

// On-screen keyboards may send their few named keys without a physical code.
std::string_view codeOfNamedKey(std::string_view key) {
    constexpr std::string_view named[] = {"Enter",   "Backspace", "Escape",    "Tab",
                                          "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"};
    for (std::string_view n : named) {
        if (n == key) return n;
    }
    return {};
}

// The key's one character, or 0 when `key` names a key ("Enter", "Dead") rather than a
// character.
char32_t characterOf(std::string_view key) {
    if (key.empty()) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(key.data());
    const char32_t c = nextCodePoint(s);
    return s == reinterpret_cast<const unsigned char*>(key.data() + key.size()) ? c : 0;
}

// The PC's character code of `c`: ASCII, then code page 437; 0 for none.
std::uint8_t pcCharacter(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    return cp437Of(c);
}

char usLetterOf(const KeyInfo& k) {
    return static_cast<char>(k.code.back() - 'A' + 'a');
}

} // namespace

std::uint8_t KeyTranslator::flags() const {
    return static_cast<std::uint8_t>((rightShift_ ? 0x01 : 0) | (leftShift_ ? 0x02 : 0) |
                                     (ctrl_ ? 0x04 : 0) | (alt_ ? 0x08 : 0));
}

void KeyTranslator::trackModifiers(const DomKey& key, bool down, EventQueue& queue) {
    if (key.code == "ShiftLeft") leftShift_ = down;
    if (key.code == "ShiftRight") rightShift_ = down;
    if (key.code == "AltRight") altGraph_ = down;
    // The event's own flags are the truth: a release may have happened while the page had no
    // focus.
    if (!key.shift) leftShift_ = rightShift_ = false;
    if (key.shift && !leftShift_ && !rightShift_) leftShift_ = true;
    ctrl_ = key.ctrl;
    alt_ = key.alt;
    if (!key.alt) altGraph_ = false;
    if (flags() != queued_) {
        queued_ = flags();
        queue.shiftFlags(queued_);
    }
}

void KeyTranslator::releaseAll(EventQueue& queue) {
    trackModifiers({}, false, queue);
}

void KeyTranslator::keyUp(const DomKey& key, EventQueue& queue) {
    trackModifiers(key, false, queue);
}

KeyOutcome KeyTranslator::keyDown(const DomKey& key, EventQueue& queue) {
    trackModifiers(key, true, queue);
    if (key.meta) return {}; // the system's and the browser's shortcuts
    if (key.code == "F11" || (key.alt && (key.code == "Enter" || key.code == "NumpadEnter"))) {
        return {true, !key.repeat};
    }
    if (key.code == "Pause" && key.ctrl) {
        if (!key.repeat) queue.ctrlBreak();
        return {true};
    }
    const KeyInfo* k = find(key.code);
    if (k == nullptr) k = find(codeOfNamedKey(key.key));
    if (k == nullptr) {
        // A character with no physical key behind it, from an input method or a phone.
        if (const char32_t c = characterOf(key.key); c != 0 && !key.ctrl) {
            typed(c, queue);
            return {true};
        }
        return {};
    }

    // Windows reports AltGr as Ctrl+Alt.
    const bool altGraph = altGraph_ || (key.ctrl && key.alt);
    const bool leftAlt = key.alt && !altGraph;
    const bool ctrl = key.ctrl && !altGraph;
    const bool typing = k->kind == Kind::text || k->kind == Kind::letter;
    // Ctrl with a letter stays the browser's (new tab, reload...), as a key the game ignores.
    const KeyOutcome outcome{!(ctrl && typing) && !k->browserKey};

    Word word = 0;
    if (typing && !leftAlt && !ctrl) {
        const char32_t c = characterOf(key.key);
        std::uint8_t ch = pcCharacter(c);
        if (ch == 0 && c >= 0x370 && k->kind == Kind::letter) {
            // A letter key of a non-Latin layout types the letter it carries on a US keyboard.
            const char l = usLetterOf(*k);
            ch = static_cast<std::uint8_t>(key.shift ? l - 0x20 : l);
        }
        if (ch != 0) queue.keyStroke({static_cast<std::uint8_t>(k->normal >> 8), ch}, flags());
        return c == 0 ? KeyOutcome{} : outcome; // a dead key composes in the browser
    }
    if (k->kind == Kind::keypad) {
        // The browser applies Num Lock (and Shift's inversion of it) in `key`.
        const char32_t c = characterOf(key.key);
        const bool digit = c != 0;
        word = key.alt ? 0 : ctrl ? k->ctrl : digit ? k->normal : k->shift;
    } else if (key.alt) {
        word = k->alt;
    } else if (ctrl) {
        word = k->ctrl;
        if (k->kind == Kind::letter) {
            const char32_t c = characterOf(key.key);
            const char l = (c >= 'a' && c <= 'z')   ? static_cast<char>(c)
                           : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a')
                                                    : usLetterOf(*k);
            word = static_cast<Word>(k->normal | (l - 'a' + 1));
        }
    } else {
        word = key.shift ? k->shift : k->normal;
    }
    if (word != 0) {
        queue.keyStroke({static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)},
                        flags());
    }
    return outcome;
}

void KeyTranslator::typed(char32_t c, EventQueue& queue) {
    if (const std::uint8_t ch = pcCharacter(c); ch != 0) queue.keyStroke({usScanOf(c), ch}, 0);
}

} // namespace blockshift::platform::web

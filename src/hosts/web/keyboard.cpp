#include "hosts/web/keyboard.hpp"

#include <utility>

#include "pc/bios_keys.hpp"
#include "pc/key_text.hpp"

namespace blockshift::platform::web {

namespace {

constexpr std::pair<std::string_view, PcKey> kKeys[] = {
    {"Escape", {0x01}},
    {"Backspace", {0x0E}},
    {"Tab", {0x0F}},
    {"Enter", {0x1C}},
    {"NumpadEnter", {0x1C, true}},
    {"Space", {0x39}},
    {"NumpadAdd", {0x4E}},
    {"NumpadSubtract", {0x4A}},
    {"NumpadMultiply", {0x37}},
    {"NumpadDivide", {0x35, true}},
    {"ArrowUp", {0x48, true}},
    {"ArrowDown", {0x50, true}},
    {"ArrowLeft", {0x4B, true}},
    {"ArrowRight", {0x4D, true}},
    {"Home", {0x47, true}},
    {"End", {0x4F, true}},
    {"PageUp", {0x49, true}},
    {"PageDown", {0x51, true}},
    {"Insert", {0x52, true}},
    {"Delete", {0x53, true}},
    {"Numpad7", {0x47}},
    {"Numpad8", {0x48}},
    {"Numpad9", {0x49}},
    {"Numpad4", {0x4B}},
    {"Numpad5", {0x4C}},
    {"Numpad6", {0x4D}},
    {"Numpad1", {0x4F}},
    {"Numpad2", {0x50}},
    {"Numpad3", {0x51}},
    {"Numpad0", {0x52}},
    {"NumpadDecimal", {0x53}},
    {"F1", {0x3B}},
    {"F2", {0x3C}},
    {"F3", {0x3D}},
    {"F4", {0x3E}},
    {"F5", {0x3F}},
    {"F6", {0x40}},
    {"F7", {0x41}},
    {"F8", {0x42}},
    {"F9", {0x43}},
    {"F10", {0x44}},
    {"Minus", {0x0C}},
    {"Equal", {0x0D}},
    {"BracketLeft", {0x1A}},
    {"BracketRight", {0x1B}},
    {"Backslash", {0x2B}},
    {"Semicolon", {0x27}},
    {"Quote", {0x28}},
    {"Backquote", {0x29}},
    {"Comma", {0x33}},
    {"Period", {0x34}},
    {"Slash", {0x35}},
    {"IntlBackslash", {0x56}},
};

// "KeyA" to "KeyZ" and "Digit0" to "Digit9" name the key by what it types on a US keyboard.
PcKey pcKeyOf(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return {usScanOf(static_cast<char32_t>(code[3] - 'A' + 'a'))};
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
        return {usScanOf(static_cast<char32_t>(code[5]))};
    }
    for (const auto& [name, pc] : kKeys) {
        if (name == code) return pc;
    }
    return {};
}

// F5 to F10: delivered, but the browser keeps its own use of them (reload, caret browsing...).
bool browserKey(const BiosKey& k) {
    return k.key.scan >= 0x3F && k.key.scan <= 0x44;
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

// The program folds letters to lower case.
bool answersDevicePrompt(std::uint8_t ch) {
    const auto lower = static_cast<std::uint8_t>(ch | 0x20);
    return lower == 'm' || lower == 'k';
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
    queue.shiftFlags(flags()); // the queue tells the program only of a change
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
    const BiosKey* k = biosKeyOf(pcKeyOf(key.code));
    if (k == nullptr) k = biosKeyOf(pcKeyOf(codeOfNamedKey(key.key)));
    if (k == nullptr) {
        // A character with no physical key behind it, from an input method or a phone.
        if (const char32_t c = characterOf(key.key); c != 0 && !key.ctrl) {
            return {true, false, answersDevicePrompt(typed(c, queue))};
        }
        return {};
    }

    // Windows reports AltGr as Ctrl+Alt.
    const bool altGraph = altGraph_ || (key.ctrl && key.alt);
    const bool leftAlt = key.alt && !altGraph;
    const bool ctrl = key.ctrl && !altGraph;
    const bool typing = k->kind == KeyKind::text || k->kind == KeyKind::letter;
    // Ctrl with a letter stays the browser's (new tab, reload...), as a key the game ignores.
    KeyOutcome outcome{!(ctrl && typing) && !browserKey(*k)};

    const char32_t c = characterOf(key.key);
    if (typing && !leftAlt && !ctrl) {
        const std::uint8_t ch =
            pcCharacterOf(c, k->kind == KeyKind::letter ? k->usLetter : 0, key.shift);
        if (ch != 0) queue.keyStroke({static_cast<std::uint8_t>(k->normal >> 8), ch}, flags());
        if (c == 0) outcome = {}; // a dead key composes in the browser
        outcome.answersDevicePrompt = answersDevicePrompt(ch);
        return outcome;
    }
    KeyPress press{key.shift, ctrl, key.alt};
    // The browser applies Num Lock (and Shift's inversion of it) in `key`.
    press.keypadDigit = c != 0;
    if (c >= 'a' && c <= 'z') press.letter = static_cast<char>(c);
    if (c >= 'A' && c <= 'Z') press.letter = static_cast<char>(c - 'A' + 'a');
    const BiosWord word = biosWordOf(*k, press);
    if (word != 0) {
        queue.keyStroke({static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)},
                        flags());
    }
    outcome.answersDevicePrompt = answersDevicePrompt(static_cast<std::uint8_t>(word));
    return outcome;
}

std::uint8_t KeyTranslator::typed(char32_t c, EventQueue& queue) {
    const std::uint8_t ch = pcCharacterOf(c);
    if (ch != 0) queue.keyStroke({usScanOf(c), ch}, 0);
    return ch;
}

} // namespace blockshift::platform::web

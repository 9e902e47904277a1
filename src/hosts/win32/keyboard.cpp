#include "hosts/win32/keyboard.hpp"

#include "pc/bios_keys.hpp"
#include "pc/key_text.hpp"

namespace blockshift::platform::win32 {

namespace {

constexpr std::uint8_t kF10 = 0x44, kF11 = 0x57, kF12 = 0x58, kEnter = 0x1C, kPause = 0x45;

// The keys that type a character of their own besides the letters, digits and punctuation:
// Windows sends a WM_CHAR for them too, which must not be delivered again.
bool typesText(const BiosKey& k) {
    return k.kind == KeyKind::keypad || (k.kind == KeyKind::fixed && (k.normal & 0xFF) >= 0x20);
}

} // namespace

std::uint8_t biosShiftFlags(const KeyState& s) {
    std::uint8_t f = 0;
    if (s.rightShift) f |= 0x01;
    if (s.leftShift) f |= 0x02;
    if (s.ctrl) f |= 0x04;
    if (s.leftAlt || s.rightAlt) f |= 0x08;
    if (s.scrollLock) f |= 0x10;
    if (s.numLock) f |= 0x20;
    if (s.capsLock) f |= 0x40;
    return f;
}

void KeyTranslator::reportShift(const KeyState& state, HostEvents& sink) {
    flags_ = biosShiftFlags(state);
    shift_.hold(flags_, sink);
}

void KeyTranslator::deliver(KeyStroke key, HostEvents& sink) {
    shift_.keyWithShift(key, flags_ & 0x03, sink);
}

void KeyTranslator::resync(const KeyState& state, HostEvents& sink) {
    reportShift(state, sink);
}

void KeyTranslator::refresh(HostEvents& sink) {
    shift_.release(sink);
}

void KeyTranslator::keyUp(const KeyState& state, HostEvents& sink) {
    reportShift(state, sink);
}

HostKey KeyTranslator::keyDown(const KeyDown& key, HostEvents& sink) {
    const KeyState& s = key.state;
    reportShift(s, sink);
    pending_.reset();
    swallowText_ = false;

    const bool alt = s.leftAlt || s.rightAlt;
    if (key.scan == kF11 || (alt && key.scan == kEnter))
        return key.repeat ? HostKey::none : HostKey::toggleFullScreen;
    if (key.scan == kF12) return key.repeat ? HostKey::none : HostKey::screenshot;
    if (key.breakKey) {
        if (!key.repeat) sink.onCtrlBreak();
        return HostKey::none;
    }
    // Pause on its own halts a real PC until the next key; here it does nothing. Windows gives
    // it the scan code of Num Lock without the E0 prefix.
    if (key.scan == kPause && !key.extended) return HostKey::none;

    const BiosKey* k = biosKeyOf({key.scan, key.extended});
    if (k == nullptr) return HostKey::none;

    // AltGr comes as left Ctrl with right Alt: what it types comes as a character.
    const bool altGr = s.rightAlt;
    const bool ctrl = s.ctrl && !altGr;
    const bool shift = s.leftShift || s.rightShift;
    const bool typing = k->kind == KeyKind::text || k->kind == KeyKind::letter;

    if (typing && (altGr || (!s.leftAlt && !ctrl))) {
        PendingText p;
        p.scan = static_cast<std::uint8_t>(k->normal >> 8);
        if (k->kind == KeyKind::letter) {
            p.letter = k->usLetter;
            p.upper = shift != s.capsLock;
        }
        pending_ = p;
        return HostKey::none;
    }
    KeyPress press{shift, ctrl, alt};
    // Shift inverts Num Lock on the keypad's digit keys.
    press.keypadDigit = s.numLock != shift;
    press.letter = key.layoutLetter;
    const BiosWord word = biosWordOf(*k, press);
    swallowText_ = typing || typesText(*k);
    if (word != 0) {
        deliver({static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)}, sink);
    }
    // F10 goes to the game, then the host opens its card over it.
    if (key.scan == kF10 && !key.extended) return key.repeat ? HostKey::none : HostKey::help;
    return HostKey::none;
}

void KeyTranslator::character(char16_t unit, HostEvents& sink) {
    char32_t c = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        highSurrogate_ = unit;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (highSurrogate_ == 0) return;
        c = 0x10000 + ((char32_t{highSurrogate_} - 0xD800) << 10) + (unit - 0xDC00);
    }
    highSurrogate_ = 0;
    // Control characters (Esc, Enter, Backspace, Tab, Ctrl+letter) are the key message's.
    if (c < 0x20 || c == 0x7F) return;
    if (swallowText_) {
        swallowText_ = false;
        return;
    }
    const std::uint8_t ch =
        pending_ ? pcCharacterOf(c, pending_->letter, pending_->upper) : pcCharacterOf(c);
    const std::uint8_t scan = pending_ ? pending_->scan : usScanOf(c);
    pending_.reset();
    if (ch != 0) deliver({scan, ch}, sink);
}

} // namespace blockshift::platform::win32

#include "hosts/sdl/keyboard.hpp"

#include <utility>

#include "pc/bios_keys.hpp"
#include "pc/key_text.hpp"

namespace blockshift::platform::sdl {

namespace {

constexpr std::pair<SDL_Scancode, PcKey> kKeys[] = {
    {SDL_SCANCODE_ESCAPE, {0x01}},
    {SDL_SCANCODE_BACKSPACE, {0x0E}},
    {SDL_SCANCODE_TAB, {0x0F}},
    {SDL_SCANCODE_RETURN, {0x1C}},
    {SDL_SCANCODE_KP_ENTER, {0x1C, true}},
    {SDL_SCANCODE_SPACE, {0x39}},
    {SDL_SCANCODE_KP_PLUS, {0x4E}},
    {SDL_SCANCODE_KP_MINUS, {0x4A}},
    {SDL_SCANCODE_KP_MULTIPLY, {0x37}},
    {SDL_SCANCODE_KP_DIVIDE, {0x35, true}},
    {SDL_SCANCODE_UP, {0x48, true}},
    {SDL_SCANCODE_DOWN, {0x50, true}},
    {SDL_SCANCODE_LEFT, {0x4B, true}},
    {SDL_SCANCODE_RIGHT, {0x4D, true}},
    {SDL_SCANCODE_HOME, {0x47, true}},
    {SDL_SCANCODE_END, {0x4F, true}},
    {SDL_SCANCODE_PAGEUP, {0x49, true}},
    {SDL_SCANCODE_PAGEDOWN, {0x51, true}},
    {SDL_SCANCODE_INSERT, {0x52, true}},
    {SDL_SCANCODE_DELETE, {0x53, true}},
    {SDL_SCANCODE_KP_7, {0x47}},
    {SDL_SCANCODE_KP_8, {0x48}},
    {SDL_SCANCODE_KP_9, {0x49}},
    {SDL_SCANCODE_KP_4, {0x4B}},
    {SDL_SCANCODE_KP_5, {0x4C}},
    {SDL_SCANCODE_KP_6, {0x4D}},
    {SDL_SCANCODE_KP_1, {0x4F}},
    {SDL_SCANCODE_KP_2, {0x50}},
    {SDL_SCANCODE_KP_3, {0x51}},
    {SDL_SCANCODE_KP_0, {0x52}},
    {SDL_SCANCODE_KP_PERIOD, {0x53}},
    {SDL_SCANCODE_MINUS, {0x0C}},
    {SDL_SCANCODE_EQUALS, {0x0D}},
    {SDL_SCANCODE_LEFTBRACKET, {0x1A}},
    {SDL_SCANCODE_RIGHTBRACKET, {0x1B}},
    {SDL_SCANCODE_BACKSLASH, {0x2B}},
    {SDL_SCANCODE_NONUSHASH, {0x2B}}, // the 102-key keyboard has its # where US has backslash
    {SDL_SCANCODE_SEMICOLON, {0x27}},
    {SDL_SCANCODE_APOSTROPHE, {0x28}},
    {SDL_SCANCODE_GRAVE, {0x29}},
    {SDL_SCANCODE_COMMA, {0x33}},
    {SDL_SCANCODE_PERIOD, {0x34}},
    {SDL_SCANCODE_SLASH, {0x35}},
    {SDL_SCANCODE_NONUSBACKSLASH, {0x56}},
};

char usLetterOf(SDL_Scancode key) {
    return static_cast<char>('a' + (key - SDL_SCANCODE_A));
}

// SDL numbers the letters A to Z, the digits 1 to 0 and F1 to F10 in a row each; the PC does
// so for the digits and the function keys, and puts the letters where they are on its rows.
PcKey pcKeyOf(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return {usScanOf(usLetterOf(key))};
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) {
        return {static_cast<std::uint8_t>(0x02 + (key - SDL_SCANCODE_1))};
    }
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) {
        return {static_cast<std::uint8_t>(0x3B + (key - SDL_SCANCODE_F1))};
    }
    for (const auto& [sdl, pc] : kKeys) {
        if (sdl == key) return pc;
    }
    return {};
}

// The keys that type a character of their own besides the letters, digits and punctuation: SDL
// sends a text event for them too, which must not be delivered again.
bool typesText(const BiosKey& k) {
    return k.kind == KeyKind::keypad || (k.kind == KeyKind::fixed && (k.normal & 0xFF) >= 0x20);
}

} // namespace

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

void KeyTranslator::reportShift(std::uint16_t mod, HostEvents& sink) {
    flags_ = biosShiftFlags(mod);
    shift_.hold(flags_, sink);
}

void KeyTranslator::deliver(KeyStroke key, HostEvents& sink) {
    shift_.keyWithShift(key, flags_ & 0x03, sink);
}

void KeyTranslator::resync(std::uint16_t mod, HostEvents& sink) {
    reportShift(mod, sink);
}

void KeyTranslator::refresh(HostEvents& sink) {
    shift_.release(sink);
}

void KeyTranslator::keyUp(const SDL_KeyboardEvent& key, HostEvents& sink) {
    reportShift(key.keysym.mod, sink);
}

HostKey KeyTranslator::keyDown(const SDL_KeyboardEvent& key, HostEvents& sink, bool toGame) {
    const std::uint16_t mod = key.keysym.mod;
    const SDL_Scancode code = key.keysym.scancode;
    pending_.reset();
    swallowText_ = false;

    const bool alt = mod & KMOD_ALT;
    const bool repeat = key.repeat != 0;
    const bool fullScreen = code == SDL_SCANCODE_F11 ||
                            (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER));
    const HostKey host = repeat                         ? HostKey::none
                         : fullScreen                   ? HostKey::toggleFullScreen
                         : code == SDL_SCANCODE_F12     ? HostKey::screenshot
                         : code == SDL_SCANCODE_F10     ? HostKey::help
                                                        : HostKey::none;
    if (!toGame) {
        swallowText_ = true; // the text the key types is not the game's either
        return host;
    }
    reportShift(mod, sink);
    if (fullScreen || code == SDL_SCANCODE_F12) return host;
    if (code == SDL_SCANCODE_PAUSE) {
        // Pause on its own halts a real PC until the next key; here it does nothing.
        if ((mod & KMOD_CTRL) && !repeat) sink.onCtrlBreak();
        return HostKey::none;
    }

    const BiosKey* k = biosKeyOf(pcKeyOf(code));
    if (k == nullptr) return host;

    // Right Alt is AltGr on most layouts, where it types characters: those come as text.
    const bool altGr = mod & (KMOD_RALT | KMOD_MODE);
    const bool leftAlt = mod & KMOD_LALT;
    const bool ctrl = mod & KMOD_CTRL;
    const bool shift = mod & KMOD_SHIFT;
    const bool typing = k->kind == KeyKind::text || k->kind == KeyKind::letter;

    if (typing && (altGr || (!leftAlt && !ctrl))) {
        PendingText p;
        p.scan = static_cast<std::uint8_t>(k->normal >> 8);
        if (k->kind == KeyKind::letter) {
            p.letter = k->usLetter;
            p.upper = shift != ((mod & KMOD_CAPS) != 0);
        }
        pending_ = p;
        return HostKey::none;
    }
    const SDL_Keycode sym = key.keysym.sym;
    KeyPress press{shift, ctrl, alt};
    // Shift inverts Num Lock on the keypad's digit keys.
    press.keypadDigit = ((mod & KMOD_NUM) != 0) != shift;
    if (sym >= SDLK_a && sym <= SDLK_z) press.letter = static_cast<char>(sym);
    const BiosWord word = biosWordOf(*k, press);
    swallowText_ = typing || typesText(*k);
    if (word != 0) {
        deliver({static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)}, sink);
    }
    return host;
}

void KeyTranslator::textInput(const char* utf8, HostEvents& sink) {
    if (swallowText_) {
        swallowText_ = false;
        return;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s != 0) {
        const char32_t c = nextCodePoint(s);
        const std::uint8_t ch =
            pending_ ? pcCharacterOf(c, pending_->letter, pending_->upper) : pcCharacterOf(c);
        const std::uint8_t scan = pending_ ? pending_->scan : usScanOf(c);
        pending_.reset();
        if (ch != 0) deliver({scan, ch}, sink);
    }
}

} // namespace blockshift::platform::sdl

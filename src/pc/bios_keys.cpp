/*
 * Works out the keystroke word for a physical key and its modifiers from one constant table. Small
 * constexpr builders fill the rows, leaving 0 where a combination gives nothing or the answer
 * depends on the layout. A caller gets a row from biosKeyOf, which can be nullptr, and passes it
 * by reference to biosWordOf, which picks a stored word or computes a control code.
 */
#include "pc/bios_keys.hpp"

namespace blockshift::platform {

namespace {

constexpr BiosWord scanOnly(std::uint8_t scan) {
    return static_cast<BiosWord>(scan << 8);
}

constexpr BiosKey fixed(PcKey k, BiosWord n, BiosWord s, BiosWord c, BiosWord a) {
    return {k, KeyKind::fixed, n, s, c, a};
}
// The Shift word stays 0 because the layout decides the shifted character, so biosWordOf gives 0
// for Shift alone.
constexpr BiosKey text(std::uint8_t scan, BiosWord c, BiosWord a) {
    return {{scan}, KeyKind::text, scanOnly(scan), 0, c, a};
}
// The Ctrl word is left 0 because biosWordOf computes it; Alt gives the scan code with character
// 0, so 0x1E becomes 0x1E00.
constexpr BiosKey letter(std::uint8_t scan, char us) {
    return {{scan}, KeyKind::letter, scanOnly(scan), 0, 0, scanOnly(scan), us};
}
constexpr BiosKey keypad(std::uint8_t scan, BiosWord digit, BiosWord cursor, BiosWord c) {
    return {{scan}, KeyKind::keypad, digit, cursor, c, 0};
}
// F1 to F10 are 3Bh to 44h; with Shift, Ctrl and Alt each set of ten has its own scan codes.
constexpr BiosKey function(int n) {
    // n runs from 0 to 9: F10 (n = 9) gives 0x4400 plain, 0x5D00 with Shift, 0x6700 with Ctrl and
    // 0x7100 with Alt.
    const auto scan = static_cast<std::uint8_t>(0x3B + n);
    return fixed({scan}, scanOnly(scan), scanOnly(0x54 + n), scanOnly(0x5E + n),
                 scanOnly(0x68 + n));
}

// The flag keeps this key unequal to the keypad key with the same scan code, so both can have a
// row.
constexpr PcKey grey(std::uint8_t scan) {
    return {scan, true};
}

// Each scan code and prefix pair occurs once, so the order of the rows does not affect the lookup.
constexpr BiosKey kKeys[] = {
    fixed({0x01}, 0x011B, 0x011B, 0x011B, 0),
    fixed({0x0E}, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    fixed({0x0F}, 0x0F09, 0x0F00, 0, 0),
    fixed({0x1C}, 0x1C0D, 0x1C0D, 0x1C0A, 0),
    fixed(grey(0x1C), 0x1C0D, 0x1C0D, 0x1C0A, 0), // keypad Enter
    fixed({0x39}, 0x3920, 0x3920, 0x3920, 0x3920),
    fixed({0x4E}, 0x4E2B, 0x4E2B, 0, 0),
    fixed({0x4A}, 0x4A2D, 0x4A2D, 0, 0),
    fixed({0x37}, 0x372A, 0x372A, 0, 0),
    fixed(grey(0x35), 0x352F, 0x352F, 0, 0), // keypad /
    // The grey cursor block: function 00h gives them as the keypad's cursor keys.
    fixed(grey(0x48), 0x4800, 0x4800, 0, 0),
    fixed(grey(0x50), 0x5000, 0x5000, 0, 0),
    fixed(grey(0x4B), 0x4B00, 0x4B00, 0x7300, 0),
    fixed(grey(0x4D), 0x4D00, 0x4D00, 0x7400, 0),
    fixed(grey(0x47), 0x4700, 0x4700, 0x7700, 0),
    fixed(grey(0x4F), 0x4F00, 0x4F00, 0x7500, 0),
    fixed(grey(0x49), 0x4900, 0x4900, 0x8400, 0),
    fixed(grey(0x51), 0x5100, 0x5100, 0x7600, 0),
    fixed(grey(0x52), 0x5200, 0x5200, 0, 0),
    fixed(grey(0x53), 0x5300, 0x5300, 0, 0),
    keypad(0x47, 0x4737, 0x4700, 0x7700),
    keypad(0x48, 0x4838, 0x4800, 0),
    keypad(0x49, 0x4939, 0x4900, 0x8400),
    keypad(0x4B, 0x4B34, 0x4B00, 0x7300),
    keypad(0x4C, 0x4C35, 0, 0),
    keypad(0x4D, 0x4D36, 0x4D00, 0x7400),
    keypad(0x4F, 0x4F31, 0x4F00, 0x7500),
    keypad(0x50, 0x5032, 0x5000, 0),
    keypad(0x51, 0x5133, 0x5100, 0x7600),
    keypad(0x52, 0x5230, 0x5200, 0),
    keypad(0x53, 0x532E, 0x5300, 0),
    function(0),
    function(1),
    function(2),
    function(3),
    function(4),
    function(5),
    function(6),
    function(7),
    function(8),
    function(9),
    text(0x02, 0, 0x7800),
    text(0x03, 0x0300, 0x7900),
    text(0x04, 0, 0x7A00),
    text(0x05, 0, 0x7B00),
    text(0x06, 0, 0x7C00),
    text(0x07, 0x071E, 0x7D00),
    text(0x08, 0, 0x7E00),
    text(0x09, 0, 0x7F00),
    text(0x0A, 0, 0x8000),
    text(0x0B, 0, 0x8100),
    text(0x0C, 0x0C1F, 0x8200),
    text(0x0D, 0, 0x8300),
    text(0x1A, 0x1A1B, 0),
    text(0x1B, 0x1B1D, 0),
    text(0x2B, 0x2B1C, 0),
    text(0x27, 0, 0),
    text(0x28, 0, 0),
    text(0x29, 0, 0),
    text(0x33, 0, 0),
    text(0x34, 0, 0),
    text(0x35, 0, 0),
    text(0x56, 0, 0), // the 102-key keyboard's extra key left of Z
    letter(0x1E, 'a'),
    letter(0x30, 'b'),
    letter(0x2E, 'c'),
    letter(0x20, 'd'),
    letter(0x12, 'e'),
    letter(0x21, 'f'),
    letter(0x22, 'g'),
    letter(0x23, 'h'),
    letter(0x17, 'i'),
    letter(0x24, 'j'),
    letter(0x25, 'k'),
    letter(0x26, 'l'),
    letter(0x32, 'm'),
    letter(0x31, 'n'),
    letter(0x18, 'o'),
    letter(0x19, 'p'),
    letter(0x10, 'q'),
    letter(0x13, 'r'),
    letter(0x1F, 's'),
    letter(0x14, 't'),
    letter(0x16, 'u'),
    letter(0x2F, 'v'),
    letter(0x11, 'w'),
    letter(0x2D, 'x'),
    letter(0x15, 'y'),
    letter(0x2C, 'z'),
};

} // namespace

const BiosKey* biosKeyOf(PcKey key) {
    for (const BiosKey& k : kKeys) {
        // The pointer leads into the static table: it stays valid and is not the caller's to free.
        if (k.key == key) return &k;
    }
    return nullptr;
}

BiosWord biosWordOf(const BiosKey& k, const KeyPress& p) {
    // Shift is not read here, since keypadDigit must already include its effect on Num Lock.
    if (k.kind == KeyKind::keypad) {
        return p.alt ? 0 : p.ctrl ? k.ctrl : p.keypadDigit ? k.normal : k.shift;
    }
    // Alt is tested before Ctrl, so with both held the Alt word wins.
    if (p.alt) return k.alt;
    if (p.ctrl) {
        if (k.kind != KeyKind::letter) return k.ctrl;
        const char l = p.letter != 0 ? p.letter : k.usLetter;
        // The letter must be lower case: 'c' on scan code 0x2E gives 0x2E00 | 3 = 0x2E03, while a
        // capital would make the difference negative and spoil the scan code.
        return static_cast<BiosWord>(k.normal | (l - 'a' + 1));
    }
    return p.shift ? k.shift : k.normal;
}

} // namespace blockshift::platform

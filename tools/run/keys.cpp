/*
 * Translates between the names used in run scripts and BIOS keystrokes, and between shift flags
 * and their names. keyByName first tries a hexadecimal word, then strips the modifier prefixes
 * into a set of held flags and leaves plainKey to work out the scan and character codes. keyName
 * goes the other way by trying names through plainKey until one gives the same stroke, with the
 * hexadecimal word as its last resort, so keyByName can read back whatever it returns. The
 * functions share only constant tables.
 */
#include "run/keys.hpp"

#include <array>
#include <cctype>
#include <cstdio>

namespace blockshift::run {

namespace {

// Set-1 scan codes of the letter keys, a to z.
constexpr std::array<std::uint8_t, 26> kLetterScan{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// Indexed by the digit itself, so ')' for 0 comes first although the 0 key lies after 9.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*("; // Shift with 0 to 9

struct Plain {
    std::string_view name;
    std::uint8_t scan;
    std::uint8_t ch;
    std::uint8_t shiftedCh; // with Shift
    std::uint8_t ctrlScan;  // with Ctrl
    std::uint8_t ctrlCh;
};

// The BIOS codes of the named keys; a Ctrl combination that a BIOS drops has ctrlScan 0.
constexpr std::array<Plain, 10> kNamed{{
    {"space", 0x39, 0x20, 0x20, 0x39, 0x20},
    {"enter", 0x1C, 0x0D, 0x0D, 0x1C, 0x0A},
    {"esc", 0x01, 0x1B, 0x1B, 0x01, 0x1B},
    {"backspace", 0x0E, 0x08, 0x08, 0x0E, 0x7F},
    {"plus", 0x4E, '+', '+', 0, 0}, // the keypad's +
    {"minus", 0x0C, '-', '_', 0x0C, 0x1F},
    {"up", 0x48, 0, 0, 0x8D, 0},
    {"down", 0x50, 0, 0, 0x91, 0},
    {"left", 0x4B, 0, 0, 0x73, 0},
    {"right", 0x4D, 0, 0, 0x74, 0},
}};
// Gives one-letter string views something lasting to point at.
constexpr char kLowerLetters[] = "abcdefghijklmnopqrstuvwxyz";
// A name's place is its bit number: ctrl, at index 2, is 0x04, the same bit as kCtrl. Reordering
// the list would change what scripts mean.
constexpr std::array<std::string_view, 8> kShiftFlagNames{
    "rshift", "lshift", "ctrl", "alt", "scrolllock", "numlock", "capslock", "insert"};

// "0x" and four hexadecimal digits.
std::optional<ScriptKey> keyByWord(std::string_view name) {
    // The length is exact, so short words such as "0x1c" are not padded but refused, and a lone
    // "0" goes on to be the digit key.
    if (name.size() != 6 || !name.starts_with("0x")) return std::nullopt;
    unsigned word = 0;
    for (char c : name.substr(2)) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : c >= 'a' && c <= 'f'                      ? c - 'a' + 10
                          : c >= 'A' && c <= 'F'                      ? c - 'A' + 10
                                                                      : -1;
        if (digit < 0) return std::nullopt;
        word = word * 16 + static_cast<unsigned>(digit);
    }
    // The high byte is the scan code, the low byte the character: "0x1c0d" gives 1Ch and 0Dh, the
    // same stroke as "enter".
    return ScriptKey{{static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)}, 0};
}

// Finds the stroke of one key whose modifiers have already been stripped into `held`. With both
// modifiers down Ctrl decides the codes, but the result still carries both flags.
std::optional<ScriptKey> plainKey(std::string_view name, std::uint8_t held) {
    const bool shift = held & kLeftShift;
    const bool ctrl = held & kCtrl;
    if (name.size() == 1) {
        const char c = name[0];
        if (std::islower(static_cast<unsigned char>(c))) {
            const std::uint8_t scan = kLetterScan[static_cast<std::size_t>(c - 'a')];
            // Ctrl with a letter gives its place in the alphabet: ctrl+c is scan 2Eh, character 3.
            if (ctrl) return ScriptKey{{scan, static_cast<std::uint8_t>(c - 'a' + 1)}, held};
            return ScriptKey{{scan, static_cast<std::uint8_t>(shift ? c - 'a' + 'A' : c)}, held};
        }
        if (std::isupper(static_cast<unsigned char>(c))) {
            if (ctrl) return std::nullopt;
            // A capital is its small letter with Shift added, so "A" and "shift+a" give the same
            // key. The recursion is one level deep, as the name passed on is lower case.
            return plainKey(std::string_view(kLowerLetters + (c - 'A'), 1),
                            static_cast<std::uint8_t>(held | kLeftShift));
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            const int digit = c - '0';
            // The row runs 1 to 9 and then 0: 1 is 02h, 9 is 0Ah and 0 is 0Bh.
            const auto scan = static_cast<std::uint8_t>(digit == 0 ? 0x0B : 0x01 + digit);
            if (ctrl) return ScriptKey{{scan, 0}, held}; // a BIOS gives nothing useful here
            return ScriptKey{{scan, static_cast<std::uint8_t>(shift ? kShiftedDigits[digit] : c)},
                             held};
        }
        return std::nullopt;
    }
    // One-character names have all returned by now, so "f" was taken as the letter. The length
    // test also keeps name[0] from being read when nothing follows a modifier, as in "shift+".
    if (name.size() >= 2 && name[0] == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            n = n * 10 + (c - '0');
            // Tested at each digit, so a long run of digits is refused before n can overflow.
            if (n > 10) return std::nullopt;
        }
        if (n < 1) return std::nullopt;
        // F1 to F10 are 3Bh to 44h; with Shift 54h to 5Dh, with Ctrl 5Eh to 67h.
        const auto base = static_cast<std::uint8_t>(ctrl ? 0x5E : shift ? 0x54 : 0x3B);
        // These keys have character 0 and are told apart by scan code alone: ctrl+f3 is 5Eh + 2 =
        // 60h.
        return ScriptKey{{static_cast<std::uint8_t>(base + n - 1), 0}, held};
    }
    for (const Plain& k : kNamed) {
        if (k.name != name) continue;
        if (ctrl) {
            if (k.ctrlScan == 0) return std::nullopt;
            return ScriptKey{{k.ctrlScan, k.ctrlCh}, held};
        }
        return ScriptKey{{k.scan, shift ? k.shiftedCh : k.ch}, held};
    }
    return std::nullopt;
}

} // namespace

std::optional<ScriptKey> keyByName(std::string_view name) {
    // Tried before the prefixes are stripped, so a word cannot follow one: "shift+0x1c0d" is no
    // key.
    if (auto word = keyByWord(name)) return word;
    std::uint8_t held = 0;
    // The prefixes may come in either order, and a repeated one sets the same bit again.
    for (;;) {
        if (name.starts_with("shift+")) {
            held |= kLeftShift;
            name.remove_prefix(6);
        } else if (name.starts_with("ctrl+")) {
            held |= kCtrl;
            name.remove_prefix(5);
        } else {
            break;
        }
    }
    return plainKey(name, held);
}

// Goes through the key names where a character has one; '.' and ':' have none, so their strokes
// are written out here.
std::optional<ScriptKey> keyForCharacter(char c) {
    switch (c) {
    case ' ':
        return keyByName("space");
    case '+':
        return keyByName("plus");
    case '-':
        return keyByName("minus");
    case '.':
        return ScriptKey{{0x34, '.'}, 0};
    case ':':
        return ScriptKey{{0x27, ':'}, kLeftShift};
    default:
        break;
    }
    // The view points at the parameter, which is enough because the result holds codes and no
    // text.
    if (std::isalnum(static_cast<unsigned char>(c))) return keyByName(std::string_view(&c, 1));
    return std::nullopt;
}

// Only keys without modifiers are tried, so a capital A (1Eh, 41h) comes out as "0x1e41".
std::string keyName(platform::KeyStroke stroke) {
    auto is = [stroke](std::string_view name) {
        const auto k = plainKey(name, 0);
        return k && k->stroke == stroke;
    };
    if (stroke.ch >= 'a' && stroke.ch <= 'z' &&
        is(std::string_view(kLowerLetters + (stroke.ch - 'a'), 1)))
        return std::string(1, static_cast<char>(stroke.ch));
    // The character alone does not settle it: '7' is named "7" only with scan code 08h, and
    // otherwise falls through to the word.
    if (stroke.ch >= '0' && stroke.ch <= '9') {
        const char digit = static_cast<char>(stroke.ch);
        if (is(std::string_view(&digit, 1))) return std::string(1, digit);
    }
    for (const Plain& k : kNamed)
        if (is(k.name)) return std::string(k.name);
    for (int n = 1; n <= 10; ++n)
        if (const std::string f = "f" + std::to_string(n); is(f)) return f;
    // The text takes six characters and the terminating zero, which fits in eight.
    char word[8];
    std::snprintf(word, sizeof word, "0x%02x%02x", unsigned{stroke.scan}, unsigned{stroke.ch});
    return word;
}

std::optional<std::uint8_t> shiftFlagsByName(std::string_view names) {
    if (names == "none") return 0;
    std::uint8_t flags = 0;
    while (true) {
        const std::size_t plus = names.find('+');
        // Without a '+' the count is npos, and substr then takes all that is left.
        const std::string_view name = names.substr(0, plus);
        std::size_t bit = 0;
        while (bit < kShiftFlagNames.size() && kShiftFlagNames[bit] != name) ++bit;
        // An empty part matches no name, so "", "ctrl+" and "ctrl++alt" are all refused.
        if (bit == kShiftFlagNames.size()) return std::nullopt;
        flags = static_cast<std::uint8_t>(flags | (1u << bit));
        if (plus == std::string_view::npos) return flags;
        names.remove_prefix(plus + 1);
    }
}

// Names come lowest bit first, whatever order a script used: 06h gives "lshift+ctrl". No flags
// give "none", which shiftFlagsByName reads back as 0.
std::string shiftFlagsName(std::uint8_t flags) {
    std::string names;
    for (std::size_t bit = 0; bit < kShiftFlagNames.size(); ++bit) {
        if (!(flags & (1u << bit))) continue;
        if (!names.empty()) names += '+';
        names += kShiftFlagNames[bit];
    }
    return names.empty() ? "none" : names;
}

} // namespace blockshift::run

#include "script/keys.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "pc/bios_keys.hpp"
#include "pc/key_text.hpp"

namespace blockshift::run {

namespace {

using platform::BiosKey;
using platform::BiosWord;
using platform::KeyKind;
using platform::PcKey;

// What a US keyboard types on the named keys that type text, without and with Shift.
constexpr std::string_view kUnshifted = "1234567890-";
constexpr std::string_view kShifted = "!@#$%^&*()_";

// A key by name: the physical key, and for a key that types text, what it types.
struct NamedKey {
    PcKey key;
    char ch = 0;
};

// The key that types `c` on a US keyboard.
NamedKey typing(char c) {
    return {{platform::usScanOf(static_cast<unsigned char>(c))}, c};
}

// A key that types text has only its character here.
struct Named {
    std::string_view name;
    PcKey key;
    char ch = 0;
};

constexpr std::array<Named, 10> kNamed{{
    {"space", {0x39}},
    {"enter", {0x1C}},
    {"esc", {0x01}},
    {"backspace", {0x0E}},
    {"plus", {0x4E}}, // the keypad's +
    {"minus", {}, '-'},
    // The grey cursor keys, so that Num Lock has no say.
    {"up", {0x48, true}},
    {"down", {0x50, true}},
    {"left", {0x4B, true}},
    {"right", {0x4D, true}},
}};
constexpr char kLowerLetters[] = "abcdefghijklmnopqrstuvwxyz";
constexpr std::array<std::string_view, 8> kShiftFlagNames{
    "rshift", "lshift", "ctrl", "alt", "scrolllock", "numlock", "capslock", "insert"};

// "0x" and four hexadecimal digits.
std::optional<ScriptKey> keyByWord(std::string_view name) {
    if (name.size() != 6 || !name.starts_with("0x")) return std::nullopt;
    std::uint16_t word = 0;
    const char* end = name.data() + name.size();
    const auto [stop, ec] = std::from_chars(name.data() + 2, end, word, 16);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return ScriptKey{{static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)}, 0};
}

// A lower-case letter, a digit, "f1" to "f10" or a name of kNamed.
std::optional<NamedKey> namedKey(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (std::islower(static_cast<unsigned char>(c)) ||
            std::isdigit(static_cast<unsigned char>(c)))
            return typing(c);
        return std::nullopt;
    }
    if (name.size() >= 2 && name[0] == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            n = n * 10 + (c - '0');
            if (n > 10) return std::nullopt;
        }
        if (n < 1) return std::nullopt;
        return NamedKey{{static_cast<std::uint8_t>(0x3B + n - 1)}}; // F1 is 3Bh
    }
    for (const Named& k : kNamed)
        if (k.name == name) return k.ch != 0 ? typing(k.ch) : NamedKey{k.key};
    return std::nullopt;
}

// The word the BIOS gives for the key typed with `held`; 0 for none.
BiosWord wordOf(const NamedKey& named, std::uint8_t held) {
    const BiosKey* k = platform::biosKeyOf(named.key);
    if (k == nullptr) return 0;
    platform::KeyPress press;
    press.shift = held & kLeftShift;
    press.ctrl = held & kCtrl;
    const bool types = k->kind == KeyKind::text || k->kind == KeyKind::letter;
    if (!types || press.ctrl) return platform::biosWordOf(*k, press);
    // The layout decides what a key types; the BIOS adds only its scan code.
    char ch = named.ch;
    if (press.shift) {
        const std::size_t i = kUnshifted.find(ch);
        ch = i != std::string_view::npos
                 ? kShifted[i]
                 : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return static_cast<BiosWord>(k->normal | static_cast<unsigned char>(ch));
}

// The key a name gives, with the shift flags that its "shift+", "ctrl+" or capital letter hold.
struct Lookup {
    std::optional<NamedKey> key;
    std::uint8_t held = 0;
};

Lookup lookUp(std::string_view name) {
    std::uint8_t held = 0;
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
    // A capital letter is typed with Shift; with Ctrl it would say no more than the small one.
    if (name.size() == 1 && std::isupper(static_cast<unsigned char>(name[0]))) {
        if (held & kCtrl) return {};
        held |= kLeftShift;
        name = std::string_view(kLowerLetters + (name[0] - 'A'), 1);
    }
    return {namedKey(name), held};
}

std::optional<ScriptKey> strokeOf(const NamedKey& key, std::uint8_t held) {
    const BiosWord word = wordOf(key, held);
    if (word == 0) return std::nullopt;
    return ScriptKey{{static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)}, held};
}

} // namespace

std::optional<ScriptKey> keyByName(std::string_view name) {
    if (auto word = keyByWord(name)) return word;
    const Lookup found = lookUp(name);
    if (!found.key) return std::nullopt;
    return strokeOf(*found.key, found.held);
}

bool namesKey(std::string_view name) {
    return keyByWord(name) || lookUp(name).key;
}

std::optional<ScriptKey> keyForCharacter(char c) {
    switch (c) {
    case ' ':
        return keyByName("space");
    case '+':
        return keyByName("plus");
    case '-':
        return keyByName("minus");
    case '.':
        return ScriptKey{{platform::usScanOf('.'), '.'}, 0};
    case ':':
        return ScriptKey{{platform::usScanOf(':'), ':'}, kLeftShift};
    default:
        break;
    }
    if (std::isalnum(static_cast<unsigned char>(c))) return keyByName(std::string_view(&c, 1));
    return std::nullopt;
}

std::string keyName(platform::KeyStroke stroke) {
    auto is = [stroke](std::string_view name) {
        const auto named = namedKey(name);
        const auto k = named ? strokeOf(*named, 0) : std::nullopt;
        return k && k->stroke == stroke;
    };
    if (stroke.ch >= 'a' && stroke.ch <= 'z' &&
        is(std::string_view(kLowerLetters + (stroke.ch - 'a'), 1)))
        return std::string(1, static_cast<char>(stroke.ch));
    if (stroke.ch >= '0' && stroke.ch <= '9') {
        const char digit = static_cast<char>(stroke.ch);
        if (is(std::string_view(&digit, 1))) return std::string(1, digit);
    }
    for (const Named& k : kNamed)
        if (is(k.name)) return std::string(k.name);
    for (int n = 1; n <= 10; ++n)
        if (const std::string f = "f" + std::to_string(n); is(f)) return f;
    char word[8];
    std::snprintf(word, sizeof word, "0x%02x%02x", unsigned{stroke.scan}, unsigned{stroke.ch});
    return word;
}

std::optional<unsigned> bitsByNames(std::string_view names,
                                    std::span<const std::string_view> table) {
    if (names == "none") return 0;
    unsigned bits = 0;
    while (true) {
        const std::size_t plus = names.find('+');
        const std::string_view name = names.substr(0, plus);
        std::size_t bit = 0;
        while (bit < table.size() && table[bit] != name) ++bit;
        if (bit == table.size()) return std::nullopt;
        bits |= 1u << bit;
        if (plus == std::string_view::npos) return bits;
        names.remove_prefix(plus + 1);
    }
}

std::string namesOfBits(unsigned bits, std::span<const std::string_view> table) {
    std::string names;
    for (std::size_t bit = 0; bit < table.size(); ++bit) {
        if (!(bits & (1u << bit))) continue;
        if (!names.empty()) names += '+';
        names += table[bit];
    }
    return names.empty() ? "none" : names;
}

std::optional<std::uint8_t> shiftFlagsByName(std::string_view names) {
    const auto flags = bitsByNames(names, kShiftFlagNames);
    if (!flags) return std::nullopt;
    return static_cast<std::uint8_t>(*flags);
}

std::string shiftFlagsName(std::uint8_t flags) {
    return namesOfBits(flags, kShiftFlagNames);
}

} // namespace blockshift::run

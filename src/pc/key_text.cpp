/*
 * Turns UTF-8 text into code points, and a code point into a US scan code or a code page 437 byte.
 * The functions keep no state between calls. Both mappings answer 0 when nothing matches.
 */
#include "pc/key_text.hpp"

#include <array>
#include <utility>

namespace blockshift::platform {

std::uint8_t usScanOf(char32_t c) {
    static constexpr std::array<std::uint8_t, 128> table = [] {
        std::array<std::uint8_t, 128> t{};
        constexpr const char* rows[][2] = {{"1234567890-=", "!@#$%^&*()_+"},
                                           {"qwertyuiop[]", "QWERTYUIOP{}"},
                                           {"asdfghjkl;'`", "ASDFGHJKL:\"~"},
                                           {"\\zxcvbnm,./", "|ZXCVBNM<>?"}};
        constexpr std::uint8_t first[] = {0x02, 0x10, 0x1E, 0x2B};
        for (int r = 0; r < 4; ++r) {
            for (int shifted = 0; shifted < 2; ++shifted) {
                const char* p = rows[r][shifted];
                for (int i = 0; p[i] != 0; ++i) {
                    // Scan codes run on along a row, so position gives the code: 'e' and 'E',
                    // index 2 of the second row, both get 0x10 + 2 = 0x12.
                    t[static_cast<unsigned char>(p[i])] = static_cast<std::uint8_t>(first[r] + i);
                }
            }
        }
        t[' '] = 0x39;
        return t;
    }();
    return c < 128 ? table[c] : 0;
}

char32_t nextCodePoint(const unsigned char*& s) {
    unsigned char b = *s++;
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call starts on it; a terminating zero
        // also stops here.
        if ((*s & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (*s++ & 0x3F);
    }
    return c;
}

// 0x80 to 0xAF, then a few from the upper rows.
std::uint8_t cp437Of(char32_t c) {
    static constexpr char16_t upper[] = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»";
    // The index is the code less 0x80, so a lost or added character would shift those after it.
    static_assert(sizeof upper / sizeof upper[0] == 0x30 + 1);
    for (int i = 0; i < 0x30; ++i) {
        if (upper[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    }
    constexpr std::pair<char32_t, std::uint8_t> more[] = {
        {U'ß', 0xE1}, {U'µ', 0xE6}, {U'±', 0xF1}, {U'÷', 0xF6},
        {U'°', 0xF8}, {U'·', 0xFA}, {U'²', 0xFD}, {U'\u00A0', 0xFF}};
    for (const auto& [code, value] : more) {
        if (code == c) return value;
    }
    return 0;
}

std::uint8_t pcCharacterOf(char32_t c, char usLetter, bool upper) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    // Must precede the script test: ₧ lies above 0x370 but has a code of its own.
    if (const std::uint8_t code = cp437Of(c); code != 0) return code;
    // From Greek on, a script the PC cannot show: its letter key types what it carries in US.
    if (c >= 0x370 && usLetter != 0)
        return static_cast<std::uint8_t>(upper ? usLetter - 0x20 : usLetter);
    return 0;
}

} // namespace blockshift::platform

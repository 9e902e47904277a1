#pragma once
// Typed characters as a PC keyboard gives them: the character code of code page 437 and the
// scan code of the key that types it, shared by the hosts whose windows report text.
#include <cstdint>

namespace blockshift::platform {

// The scan code of the key that types `c` on a US keyboard, for text that arrives with no key
// event of its own (an input method, a composed character, an on-screen keyboard); 0 if none.
std::uint8_t usScanOf(char32_t c);

// The first code point of the UTF-8 text at `s`, advancing `s`; U+FFFD for a malformed
// sequence.
char32_t nextCodePoint(const unsigned char*& s);

// Code page 437, the PC's character set, for the non-ASCII characters a national keyboard
// driver would give; 0 for a character it does not hold.
std::uint8_t cp437Of(char32_t c);

} // namespace blockshift::platform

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

// The PC's character code of `c`, typed by a key whose letter on a US keyboard is `usLetter`
// (0 for a key without one): ASCII, then code page 437; a letter key of a non-Latin layout
// types its US letter, in upper case if `upper`. 0 for a character the PC cannot show.
std::uint8_t pcCharacterOf(char32_t c, char usLetter = 0, bool upper = false);

} // namespace blockshift::platform

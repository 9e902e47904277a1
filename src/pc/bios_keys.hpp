#pragma once
// The keystroke words the BIOS gives to interrupt 16h function 00h for each key of a 101-key
// keyboard, shared by the hosts: each maps its own key id to the physical key and decides from
// its own events what the layout types and which modifiers count.
#include <cstdint>

namespace blockshift::platform {

// A physical key by its set-1 make code. The 101-key keyboard's added keys (the grey cursor
// block, keypad Enter and keypad /) send an E0 prefix before the code of the older key they
// copy; `extended` is that prefix. Scan code 0 is no key.
struct PcKey {
    std::uint8_t scan = 0;
    bool extended = false;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

// A BIOS keystroke word: scan code in the high byte, character code in the low byte. 0 means
// the BIOS call of function 00h returns nothing for that combination (it exists only among the
// extended keystrokes of function 10h, or nowhere).
using BiosWord = std::uint16_t;

enum class KeyKind : std::uint8_t {
    fixed,  // the four words below say everything
    text,   // the layout decides the character; Ctrl and Alt words below
    letter, // as text, with Ctrl giving the control code of the layout's letter
    keypad, // a digit with Num Lock (inverted by Shift), else the cursor word
};

struct BiosKey {
    PcKey key;
    KeyKind kind;
    BiosWord normal; // fixed: the word; text, letter: scan << 8; keypad: the digit's word
    BiosWord shift;  // fixed: with Shift; keypad: the cursor word
    BiosWord ctrl;
    BiosWord alt;
    char usLetter = 0; // letter: what the key carries on a US keyboard, lower case
};

// The key's words; nullptr for a key function 00h knows nothing of.
const BiosKey* biosKeyOf(PcKey key);

// The modifiers as the host counts them for a key that is not typing text. `letter` is the
// layout's letter for Ctrl with a letter key, 0 to take the US one; `keypadDigit` says whether a
// keypad key gives its digit.
struct KeyPress {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool keypadDigit = false;
    char letter = 0;
};

// The word function 00h returns for the key; 0 for none.
BiosWord biosWordOf(const BiosKey& key, const KeyPress& press);

} // namespace blockshift::platform

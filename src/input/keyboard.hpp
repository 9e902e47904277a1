#pragma once
// Keyboard translation: the tick handler turns one BIOS keystroke per tick into a mailbox code.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::input {

// The codes the KeyMailbox can hold; 0 is an empty mailbox.
constexpr std::uint8_t kCodeEscape = 0x21; // "!"
constexpr std::uint8_t kCodeSpace = 0x20;
constexpr std::uint8_t kCodePlus = 0x2B;      // "+"
constexpr std::uint8_t kCodeMinus = 0x2D;     // "-"
constexpr std::uint8_t kCodeEnter = 0x52;     // "R"
constexpr std::uint8_t kCodeBackspace = 0x44; // "D"
constexpr std::uint8_t kCodeF1 = 0x31;        // "1" to "4" for F1 to F4
// Cursor codes, meant relative to the keyboard selection's kind of line.
constexpr std::uint8_t kCodeMoveForward = 0x49;  // "I": a column up, a row right
constexpr std::uint8_t kCodeMoveBackward = 0x4D; // "M": a column down, a row left
constexpr std::uint8_t kCodeNextLine = 0x4B;     // "K": the column right, the row below
constexpr std::uint8_t kCodePreviousLine = 0x4A; // "J": the column left, the row above

// Mailbox code of a keystroke with a non-zero character code; 0 when it gives none.
std::uint8_t translateCharacter(std::uint8_t ch);
// Mailbox code of an extended key (character code 0); `selectionDirection` is the direction
// byte of keySelection, 2 while a row is selected.
std::uint8_t translateScanCode(std::uint8_t scan, std::uint8_t selectionDirection);

// Takes at most one keystroke from the BIOS buffer; never waits.
void translateKey(Game& g);

} // namespace blockshift::input

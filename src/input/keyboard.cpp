#include "input/keyboard.hpp"

#include <array>

#include "state/game.hpp"

namespace blockshift::input {

namespace {

struct CharacterCode {
    std::uint8_t ch;
    std::uint8_t code;
};

// Looked up before the letter rule.
constexpr std::array<CharacterCode, 6> kCharacterTable{{
    {0x1B, kCodeEscape},
    {0x20, kCodeSpace},
    {0x2B, kCodePlus},
    {0x2D, kCodeMinus},
    {0x0D, kCodeEnter},
    {0x08, kCodeBackspace},
}};

struct ExtendedCode {
    std::uint8_t scan;
    std::uint8_t column; // while a column is selected
    std::uint8_t row;    // while a row is selected
};

// Each cursor key acts on the screen in the direction it points, for a column or a row.
constexpr std::array<ExtendedCode, 8> kExtendedTable{{
    {0x3B, kCodeF1, kCodeF1},                     // F1
    {0x3C, kCodeF1 + 1, kCodeF1 + 1},             // F2
    {0x3D, kCodeF1 + 2, kCodeF1 + 2},             // F3
    {0x3E, kCodeF1 + 3, kCodeF1 + 3},             // F4
    {0x48, kCodeMoveForward, kCodePreviousLine},  // Up
    {0x50, kCodeMoveBackward, kCodeNextLine},     // Down
    {0x4D, kCodeNextLine, kCodeMoveForward},      // Right
    {0x4B, kCodePreviousLine, kCodeMoveBackward}, // Left
}};

} // namespace

std::uint8_t translateCharacter(std::uint8_t ch) {
    for (const auto& entry : kCharacterTable)
        if (entry.ch == ch) return entry.code;
    // Setting bit 5 folds exactly the 52 letters into a to z; nothing else lands there.
    const auto lower = static_cast<std::uint8_t>(ch | 0x20);
    return lower >= 'a' && lower <= 'z' ? lower : 0;
}

std::uint8_t translateScanCode(std::uint8_t scan, std::uint8_t selectionDirection) {
    for (const auto& entry : kExtendedTable)
        if (entry.scan == scan) return selectionDirection == 2 ? entry.row : entry.column;
    return 0;
}

void translateKey(Game& g) {
    if (!g.pc.keyAvailable()) return;
    const platform::KeyStroke key = g.pc.readKey();
    g.keyboard.shiftState = static_cast<std::uint8_t>(g.pc.shiftFlags() & 3);
    const std::uint8_t code = key.ch != 0
                                  ? translateCharacter(key.ch)
                                  : translateScanCode(key.scan, moveDirection(g.play.keySelection));
    // A key without a code leaves the mailbox alone, even an unconsumed code in it.
    if (code != 0) g.keyboard.keyMailbox = code;
}

} // namespace blockshift::input

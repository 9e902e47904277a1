#include "input/keyboard.hpp"

#include "game/game.hpp"

namespace blockshift::input {

std::uint8_t translateCharacter(std::uint8_t ch) {
    switch (ch) {
    case 0x1B: return kCodeEscape;
    case 0x20: return kCodeSpace;
    case 0x2B: return kCodePlus;
    case 0x2D: return kCodeMinus;
    case 0x0D: return kCodeEnter;
    case 0x08: return kCodeBackspace;
    default: break;
    }
    // Setting bit 5 folds exactly the 52 letters into a to z; nothing else lands there.
    const auto lower = static_cast<std::uint8_t>(ch | 0x20);
    return lower >= 'a' && lower <= 'z' ? lower : 0;
}

std::uint8_t translateScanCode(std::uint8_t scan, std::uint8_t selectionDirection) {
    const bool row = selectionDirection == 2;
    switch (scan) {
    case 0x3B: return kCodeF1;
    case 0x3C: return kCodeF1 + 1;
    case 0x3D: return kCodeF1 + 2;
    case 0x3E: return kCodeF1 + 3;
    // Each cursor key acts on the screen in the direction it points, for a column or a row.
    case 0x48: return row ? kCodePreviousLine : kCodeMoveForward; // Up
    case 0x50: return row ? kCodeNextLine : kCodeMoveBackward;    // Down
    case 0x4D: return row ? kCodeMoveForward : kCodeNextLine;     // Right
    case 0x4B: return row ? kCodeMoveBackward : kCodePreviousLine; // Left
    default: return 0;
    }
}

void translateKey(Game& g) {
    if (!g.pc.keyAvailable()) return;
    const platform::KeyStroke key = g.pc.readKey();
    g.keyboard.shiftState = static_cast<std::uint8_t>(g.pc.shiftFlags() & 3);
    const std::uint8_t code = key.ch != 0
                                  ? translateCharacter(key.ch)
                                  : translateScanCode(key.scan, moveDirection(g.play.keySelection));
    if (code != 0) g.keyboard.keyMailbox = code;
}

} // namespace blockshift::input

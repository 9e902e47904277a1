/*
 * Both waits spin on keyMailbox and idle the PC between looks, after clearing it so that an
 * earlier key cannot end them. The name field keeps three things in step: the place in the buffer,
 * the pen on the screen and the width of each glyph drawn, which lets Backspace undo exactly one
 * letter.
 */
#include "input/text_entry.hpp"

#include "display/text.hpp"
#include "state/game.hpp"
#include "input/keyboard.hpp"
#include "input/pointer.hpp"

namespace blockshift::input {

namespace {

// Writes colour 0 instead of restoring a background, so the field has to lie on colour 0 to look
// untouched.
void eraseGlyph(FrameBuffer& screen, std::uint16_t at, std::uint16_t width) {
    for (std::size_t row = 0; row < kGlyphRows; ++row) {
        for (std::size_t col = 0; col < width; ++col) {
            const std::size_t offset = at + row * kScreenWidth + col;
            if (offset < kScreenBytes) screen[offset] = 0;
        }
    }
}

// One pass of a button wait: false when a key has ended the wait.
bool buttonWaitGoesOn(Game& g, bool whileDown) {
    // The code stays in the mailbox, so the remaining loops of waitKeyOrClick end at once as well.
    if (g.keyboard.keyMailbox != 0) return false;
    pollButtons(g);
    return (g.pointer.leftButton != 0) == whileDown;
}

} // namespace

void readName(Game& g, std::uint8_t* buffer, std::uint16_t offset) {
    std::uint8_t* place = buffer;
    std::uint16_t pen = offset;
    std::uint16_t& length = g.text.nameLength;
    length = 0;
    g.keyboard.keyMailbox = 0;
    g.text.nameFieldOpen = true;
    for (;;) {
        const std::uint8_t code = g.keyboard.keyMailbox;
        if (code == kCodeEnter || code == kCodeEscape) {
            g.keyboard.keyMailbox = 0;
            g.text.nameFieldOpen = false;
            return;
        }
        if (code == kCodeBackspace && length != 0) {
            // Lowered first, so that it indexes the removed letter's width. With widths 6 and 8
            // from offset 100 the pen stands at 114; Backspace takes it to 106 and clears 8
            // columns.
            --length;
            *--place = ' ';
            pen = static_cast<std::uint16_t>(pen - g.text.glyphWidths[length]);
            eraseGlyph(g.screen(), pen, g.text.glyphWidths[length]);
            g.keyboard.keyMailbox = 0;
        } else if (code >= 'a' && code <= 'z' && length < kNameLetters) {
            *place++ = code;
            const std::uint16_t width = display::drawGlyph(g, code, pen);
            pen = static_cast<std::uint16_t>(pen + width);
            g.keyboard.keyMailbox = 0;
            g.text.glyphWidths[length] = width;
            ++length;
        }
        // Anything else stays in the mailbox until the next key replaces it.
        g.pc.idle();
    }
}

// Outside mouse mode pollButtons leaves leftButton alone, and a key is what ends the wait.
void waitKeyOrClick(Game& g) {
    g.keyboard.keyMailbox = 0;
    while (buttonWaitGoesOn(g, true)) g.pc.idle();  // a button held on entry is let go first
    while (buttonWaitGoesOn(g, false)) g.pc.idle(); // the press
    while (buttonWaitGoesOn(g, true)) g.pc.idle();  // its release
    // Takes the key that ended the wait, so that the next reader of the mailbox does not act on
    // it.
    g.keyboard.keyMailbox = 0;
}

} // namespace blockshift::input

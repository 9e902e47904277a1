/*
 * Sets inputMode, which the rest of the game tests as zero for keyboard and non-zero for mouse.
 * Without a mouse driver there is no question to ask. Otherwise the player answers with a letter,
 * and choosing the mouse also prepares the driver and the pointer's saved background.
 */
#include "input/device_choice.hpp"

#include "data/texts.hpp"
#include "display/text.hpp"
#include "display/video.hpp"
#include "state/game.hpp"
#include "input/pointer.hpp"
#include "input/text_entry.hpp"

namespace blockshift::input {

namespace {

constexpr std::uint16_t kDriverPresent = 0xFFFF;
// The pointer image's last visible column and row are 7, so these ranges keep it on screen.
constexpr std::uint16_t kPointerMaxX = 312;
constexpr std::uint16_t kPointerMaxY = 192;
constexpr std::uint16_t kPointerStartX = 160;
constexpr std::uint16_t kPointerStartY = 100;

void waitMessageFrames(Game& g) {
    for (std::uint16_t i = 0; i < kChoiceMessageFrames; ++i) {
        display::waitRetrace(g);
        // Waits for the retrace to end, so that one retrace is not counted as several frames.
        display::waitDisplay(g);
    }
}

} // namespace

void chooseInputDevice(Game& g) {
    auto& pc = g.pc;
    auto& mailbox = g.keyboard.keyMailbox;
    if (pc.mouseReset() != kDriverPresent) {
        g.pointer.inputMode = 0;
        display::drawText(g, data::noMouseText.data());
        waitKeyOrClick(g);
        return;
    }
    g.pointer.inputMode = 0xFF;
    display::drawText(g, data::mouseFoundText.data());
    // Drops an earlier key, which could otherwise answer the question. The tick handler must be
    // hooked by now, as it alone fills the mailbox during this wait.
    mailbox = 0;
    while (mailbox != 'm' && mailbox != 'k') pc.idle();

    if (mailbox == 'k') {
        mailbox = 0;
        display::drawText(g, data::keyboardChosenText.data());
        g.pointer.inputMode = 0;
        waitMessageFrames(g);
        return;
    }
    mailbox = 0;
    display::drawText(g, data::mouseChosenText.data());
    waitMessageFrames(g);
    pc.mouseHideCursor();
    pc.mouseHorizontalRange(0, kPointerMaxX);
    pc.mouseVerticalRange(0, kPointerMaxY);
    pc.mouseSetPosition(kPointerStartX, kPointerStartY);
    g.pointer.pointerPosition = screenOffset(kPointerStartX, kPointerStartY);
    // Both positions start equal and the background is saved there, so the first restore puts back
    // the right pixels.
    g.pointer.drawnPointerPosition = g.pointer.pointerPosition;
    savePointerBackground(g);
}

} // namespace blockshift::input

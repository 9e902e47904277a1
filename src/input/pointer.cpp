/*
 * Each frame the mouse is read into the pointer fields, the block under the old image is put back,
 * and the image is drawn at the new place once the pixels there are saved. pointerPosition follows
 * the mouse while drawnPointerPosition remembers where the saved block belongs. Restoring must
 * therefore come before the next save, or the pointer's own pixels would be kept as background.
 */
#include "input/pointer.hpp"

#include <algorithm>

#include "data/pointer_image.hpp"
#include "display/blitters.hpp"
#include "display/video.hpp"
#include "state/game.hpp"

namespace blockshift::input {

namespace {

bool mouseMode(const Game& g) {
    return g.pointer.inputMode != 0;
}

// Calls f(screen offset, index into pointerBackground, bytes) for every row of the block at
// `at`, cut at the end of the frame buffer. A run near the right edge goes on into the next row.
template <typename F> void forEachBlockRow(std::uint16_t at, F f) {
    const std::size_t base = at & 0xFFFEu;
    for (std::size_t row = 0; row < kPointerBlockRows; ++row) {
        const std::size_t offset = base + row * kScreenWidth;
        // A block starting at 63996 copies only 4 bytes in its first row; the next row would start
        // at 64316, so the walk ends there.
        if (offset >= kScreenBytes) return;
        f(offset, row * kPointerBlockWidth,
          std::min<std::size_t>(kPointerBlockWidth, kScreenBytes - offset));
    }
}

} // namespace

void pollPointer(Game& g) {
    if (!mouseMode(g)) return;
    std::uint16_t x = 0, y = 0, buttons = 0;
    g.pc.mouseState(x, y, buttons);
    g.pointer.pointerX = x;
    g.pointer.pointerY = y;
    // x = 10, y = 2 gives 650; the last pixel, 319 by 199, gives 63999 and still fits 16 bits.
    g.pointer.pointerPosition = static_cast<std::uint16_t>(y * kScreenWidth + x);
    pollButtons(g);
}

void pollButtons(Game& g) {
    if (!mouseMode(g)) return;
    std::uint16_t x = 0, y = 0, buttons = 0;
    g.pc.mouseState(x, y, buttons);
    if (buttons & 1) {
        // rightButton keeps its last value here: a right press seen earlier stays 0xFF until a
        // poll finds the left button up.
        g.pointer.leftButton = 0xFF;
    } else {
        g.pointer.leftButton = 0;
        g.pointer.rightButton = (buttons & 2) ? 0xFF : 0;
    }
}

void savePointerBackground(Game& g) {
    FrameBuffer& screen = g.screen();
    auto& saved = g.pointer.pointerBackground;
    forEachBlockRow(g.pointer.pointerPosition,
                    [&](std::size_t offset, std::size_t i, std::size_t n) {
                        display::copyRow(saved.data() + i, screen.data() + offset, n);
                    });
}

void restorePointerBackground(Game& g) {
    FrameBuffer& screen = g.screen();
    const auto& saved = g.pointer.pointerBackground;
    // pollPointer may already have moved pointerPosition on, so the block goes back where it was
    // drawn.
    forEachBlockRow(g.pointer.drawnPointerPosition,
                    [&](std::size_t offset, std::size_t i, std::size_t n) {
                        display::copyRow(screen.data() + offset, saved.data() + i, n);
                    });
}

void drawPointer(Game& g) {
    if (!mouseMode(g)) return;
    savePointerBackground(g);
    const std::uint16_t at = g.pointer.pointerPosition;
    g.pointer.drawnPointerPosition = at;
    FrameBuffer& screen = g.screen();
    for (std::size_t row = 0; row < data::kPointerHeight; ++row) {
        for (std::size_t col = 0; col < data::kPointerWidth; ++col) {
            const std::uint8_t pixel = data::pointerImage[row][col];
            const std::size_t offset = at + row * kScreenWidth + col;
            // Image value 0 is transparent. Columns past the right edge land in the next row, as
            // the saved block's do, so restoring covers them too.
            if (pixel != 0 && offset < kScreenBytes) screen[offset] = pixel;
        }
    }
}

void waitFrames(Game& g, std::uint16_t n) {
    // This first draw fills the saved block that the first restore in the loop puts back.
    drawPointer(g);
    for (std::uint16_t i = 0; i < n; ++i) {
        pollPointer(g);
        restorePointerBackground(g);
        drawPointer(g);
        display::waitRetrace(g);
    }
    restorePointerBackground(g);
}

void resetMouseDriver(Game& g) {
    g.pc.mouseReset();
}

} // namespace blockshift::input

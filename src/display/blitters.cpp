/*
 * Copies rectangles and sprites into the 320-pitch screen and outlines frames on it, one row at a
 * time. Each write is cut at the end of the buffer, not at the right screen edge, so a run past
 * column 319 goes on in the next row.
 */
#include "display/blitters.hpp"

#include <algorithm>
#include <cstring>

namespace blockshift::display {

namespace {

constexpr std::size_t kPitch = kScreenWidth;
constexpr std::size_t kSpriteMaxRows = 100;
constexpr std::size_t kSpriteMaxRun = 20;

// The bytes of a run of `want` that lie inside a buffer of `size` from `at` on.
constexpr std::size_t fitting(std::size_t at, std::size_t want, std::size_t size) {
    // The test comes first because size - at would wrap when at is larger; at 63990, 20 bytes
    // wanted of 64000 become 10.
    return at >= size ? 0 : std::min(want, size - at);
}

} // namespace

void copyRect(FrameBuffer& screen, std::span<const std::uint8_t> source, std::uint16_t sourceOffset,
              std::uint16_t destinationOffset, std::uint16_t rows, std::uint16_t width) {
    // Widened from 16 bits so that stepping down rows runs past the end instead of wrapping to the
    // top.
    std::size_t from = sourceOffset;
    std::size_t to = destinationOffset;
    for (std::uint16_t row = 0; row < rows; ++row, from += kPitch, to += kPitch) {
        const std::size_t n =
            std::min(fitting(from, width, source.size()), fitting(to, width, screen.size()));
        if (n == 0) return;
        copyRow(screen.data() + to, source.data() + from, n);
    }
}

// The sprite's size comes from its pixels: a row ends at its first 0 byte or after 20, and a row
// starting with 0 ends the sprite. A 0 inside a row therefore hides the rest of that row.
void drawSprite(FrameBuffer& screen, std::span<const std::uint8_t> tileSheet,
                std::uint16_t sourceOffset, std::uint16_t destinationOffset) {
    std::size_t from = sourceOffset;
    std::size_t to = destinationOffset;
    for (std::size_t row = 0; row < kSpriteMaxRows; ++row, from += kPitch, to += kPitch) {
        if (from >= tileSheet.size() || to >= screen.size()) return;
        const std::uint8_t* line = tileSheet.data() + from;
        const std::size_t limit = fitting(from, kSpriteMaxRun, tileSheet.size());
        const std::size_t run = static_cast<std::size_t>(std::find(line, line + limit, 0) - line);
        if (run == 0) return;
        std::memcpy(screen.data() + to, line, fitting(to, run, screen.size()));
    }
}

void drawFrame(FrameBuffer& screen, std::uint16_t width, std::uint16_t height,
               std::uint16_t offset) {
    // A width of 0 would put the right side one pixel left of the frame.
    if (width == 0 || height == 0) return;
    const auto horizontal = [&](std::size_t at) {
        std::fill_n(screen.data() + at, fitting(at, width, screen.size()), kFrameColour);
    };
    const auto pixel = [&](std::size_t at) {
        if (at < screen.size()) screen[at] = kFrameColour;
    };
    horizontal(offset);
    std::size_t row = static_cast<std::size_t>(offset) + kPitch;
    for (std::uint16_t i = 2; i < height; ++i, row += kPitch) {
        pixel(row);
        pixel(row + width - 1);
    }
    // After the loop row is the bottom row, offset + (height - 1) * 320; a frame of height 1 has
    // only the top line.
    if (height > 1) horizontal(row);
}

} // namespace blockshift::display

/*
 * Animates one line moving by a block. prepareSlide copies the line's strip off the screen into
 * slideStrip, and each drawSlideFrame copies a shifted window of it back. Both find the strip anew
 * from currentMove and markerPosition, so neither may change during a slide. slideOffset carries
 * the progress from frame to frame and must be 0 before the first.
 */
#include "display/slide.hpp"

#include <algorithm>

#include "data/slide.hpp"
#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::display {

namespace {

constexpr std::size_t kPitch = kScreenWidth;

struct Strip {
    bool rowMove;
    const data::StripShape* shape;
    std::size_t screenStart; // the strip's top-left pixel
};

// The strip of currentMove; none when the move or the level has none, or when markerPosition
// would put part of it past the end of the screen.
bool findStrip(Game& g, Strip& strip) {
    const unsigned direction = moveDirection(g.play.currentMove);
    if (g.puzzle.levelIndex > 3 || direction < 1 || direction > 4) return false;
    const data::SlideStrips& strips = data::slideStrips[g.puzzle.levelIndex];
    strip.rowMove = direction == 2 || direction == 4;
    strip.shape = strip.rowMove ? &strips.row : &strips.column;
    strip.screenStart =
        static_cast<std::uint16_t>(g.play.markerPosition + strips.fromMarker[direction - 1]);
    // One past the strip's last pixel: start 0, height 2 and width 10 give 0 + 320 + 10 = 330. A
    // result of exactly kScreenBytes therefore still fits.
    const std::size_t last =
        strip.screenStart + (strip.shape->height - 1u) * kPitch + strip.shape->width;
    return last <= kScreenBytes;
}

} // namespace

// Must run before the first frame, because the frames overwrite the pixels captured here.
void prepareSlide(Game& g) {
    Strip strip{};
    if (!findStrip(g, strip)) return;
    const std::size_t w = strip.shape->width;
    const std::size_t h = strip.shape->height;
    const std::size_t gap = strip.shape->gap;
    const std::uint8_t* screen = g.screen().data() + strip.screenStart;
    std::uint8_t* out = g.pictures.slideStrip.data();

    if (strip.rowMove) {
        for (std::size_t i = 0; i < h; ++i, screen += kPitch) {
            out = std::copy_n(screen, w, out);
            out = std::fill_n(out, gap, std::uint8_t{0});
            out = std::copy_n(screen, w, out);
        }
        return;
    }
    std::uint8_t* first = out;
    for (std::size_t i = 0; i < h; ++i, screen += kPitch) out = std::copy_n(screen, w, out);
    out = std::fill_n(out, gap * w, std::uint8_t{0});
    // The second copy is taken from the first one in the buffer, where the rows already lie w
    // bytes apart.
    std::copy_n(first, h * w, out);
}

void drawSlideFrame(Game& g) {
    Strip strip{};
    if (!findStrip(g, strip)) return;
    const std::size_t w = strip.shape->width;
    const std::size_t h = strip.shape->height;
    const std::size_t gap = strip.shape->gap;
    const unsigned direction = moveDirection(g.play.currentMove);
    // For a column slideOffset grows by w per frame, so the division gives the rows moved; for a
    // row it is the pixel count itself.
    const std::size_t k = strip.rowMove ? g.play.slideOffset : g.play.slideOffset / w;
    // Beyond one cycle the window would leave the capture; a slide never gets there.
    if (k > (strip.rowMove ? w : h) + gap) return;

    std::uint8_t* screen = g.screen().data() + strip.screenStart;
    const std::uint8_t* capture = g.pictures.slideStrip.data();
    if (strip.rowMove) {
        const std::size_t bufferRow = 2 * w + gap;
        // Direction 4 moves the window right, so the picture goes left; direction 2 does the
        // reverse. With w 100 and gap 2, direction 2 starts at 102, the second copy, and ends at
        // 0, the first, so both ends show the strip whole.
        const std::size_t first = direction == 4 ? k : w + gap - k;
        for (std::size_t i = 0; i < h; ++i, screen += kPitch)
            copyRow(screen, capture + i * bufferRow + first, w);
        g.play.slideOffset = static_cast<std::uint16_t>(g.play.slideOffset + 1);
    } else {
        // The same by rows: direction 1 moves the picture up, direction 3 down.
        const std::size_t firstRow = direction == 1 ? k : h + gap - k;
        for (std::size_t i = 0; i < h; ++i, screen += kPitch)
            copyRow(screen, capture + (firstRow + i) * w, w);
        g.play.slideOffset = static_cast<std::uint16_t>(g.play.slideOffset + w);
    }
}

static_assert(data::kSlideStripBytes == std::tuple_size_v<decltype(PictureBuffers::slideStrip)>);

} // namespace blockshift::display

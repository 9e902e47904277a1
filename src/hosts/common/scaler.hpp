#pragma once
// Draws the 320 x 200 frame into the window's pixels, nearest neighbour, and only where it
// changed: a running game changes a few digits, the hourglass and the pointer per frame, so
// redrawing only those keeps a window without a graphics processor cheap as well.
#include <array>
#include <cstdint>
#include <vector>

#include "data/types.hpp"
#include "pc/frame.hpp"
#include "hosts/common/letterbox.hpp"

namespace blockshift::platform::sdl {

// Screen pixels x0..x1, y0..y1, bounds included.
struct ScreenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct Changes {
    static constexpr int kMax = 8;
    std::array<ScreenRect, kMax> rects{};
    int count = 0;
};

// Rectangles around the changes: changes a few rows or columns apart share one; beyond kMax,
// a change joins the rectangle that grows least. Changes far apart along a row (a clock digit,
// a sliding column) get rectangles of their own.
Changes changedRects(const FrameChanges& changes);

class Scaler {
  public:
    // The picture's place in an output of `width` x `height` pixels.
    void layout(const PixelRect& picture);
    const PixelRect& picture() const { return picture_; }

    // The output pixels that show screen rectangle `r`.
    PixelRect outputOf(const ScreenRect& r) const;

    // Writes the output pixels of `r`: `pixels` is the whole output, `pitch` bytes per row,
    // one 32-bit word per pixel, `colours` the word of each palette index.
    void draw(const FrameBuffer& frame, const std::array<std::uint32_t, 256>& colours,
              const ScreenRect& r, std::uint8_t* pixels, int pitch) const;

  private:
    PixelRect picture_;
    std::vector<std::uint16_t> sourceColumn_; // for each output column of the picture
    std::vector<std::uint16_t> sourceRow_;    // for each output row of the picture
    // For each screen column (row), and one past the last: the first output column (row)
    // that shows it or one to its right (below).
    std::vector<int> firstColumn_;
    std::vector<int> firstRow_;
};

} // namespace blockshift::platform::sdl

#pragma once
// Draws the 320 x 200 frame into the window's pixels, and only where it changed: a running
// game changes a few digits, the hourglass and the pointer per frame, so redrawing only those
// keeps a window without a graphics processor cheap as well.
//
// Sharp (the default): a picture pixel spans 3.33 output pixels across in a 1067-pixel-wide
// picture; nearest neighbour would make its columns 3 or 4 pixels wide, and every one-pixel
// line would wobble. Instead each output pixel takes the picture pixels it covers in proportion
// to how much of it each covers: whole output pixels inside a picture pixel, and a mix only in
// the one output pixel that an edge between two crosses. Every column is as wide as every other
// and every row as tall, and no edge is blurred over more than one pixel. Integer mode keeps the
// nearest picture pixel for each output pixel.
#include <array>
#include <cstdint>
#include <vector>

#include "data/types.hpp"
#include "pc/frame.hpp"
#include "hosts/common/letterbox.hpp"

namespace blockshift::platform {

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
    // The picture's place in the output, as pictureRect gives it for `mode`.
    void layout(const PixelRect& picture, ScaleMode mode = ScaleMode::sharp);
    ScaleMode mode() const { return mode_; }
    const PixelRect& picture() const { return picture_; }

    // The output pixels that show screen rectangle `r`.
    PixelRect outputOf(const ScreenRect& r) const;

    // Writes the output pixels of `r`: `pixels` is the whole output, `pitch` bytes per row,
    // one 32-bit word per pixel, `colours` the word of each palette index.
    void draw(const FrameBuffer& frame, const std::array<std::uint32_t, 256>& colours,
              const ScreenRect& r, std::uint8_t* pixels, int pitch) const;

  private:
    void drawLine(const std::uint8_t* src, const std::array<std::uint32_t, 256>& colours,
                  int from, int count, std::uint32_t* dst) const;

    PixelRect picture_;
    ScaleMode mode_ = ScaleMode::sharp;
    // For each output column (row) of the picture: the screen column (row) it shows, and in
    // 256ths how much of it the next one covers (0: none, the output pixel is inside one).
    std::vector<std::uint16_t> sourceColumn_;
    std::vector<std::uint16_t> sourceRow_;
    std::vector<std::uint8_t> columnMix_;
    std::vector<std::uint8_t> rowMix_;
    // The output columns that mix two screen columns, in order.
    std::vector<int> mixedColumns_;
    // For each screen column (row): the first output column (row) that shows any of it, and
    // one past the last.
    std::vector<int> firstColumn_, endColumn_;
    std::vector<int> firstRow_, endRow_;
    // The last two screen rows scaled across in a draw, each computed once for the output rows
    // that show it whole and those that mix it with its neighbour.
    mutable std::vector<std::uint32_t> lines_[2];
    mutable int lineRow_[2] = {-1, -1};
};

} // namespace blockshift::platform

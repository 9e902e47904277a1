/*
 * Works out which parts of the screen changed and repaints only those at output size. changedRects
 * gathers changed rows into a few rectangles; outputOf and draw carry a rectangle to the output
 * through two lookup tables. Scaler::layout fills the tables, so it has to run first, and again
 * whenever the picture moves or changes size.
 */
#include "platform/sdl/scaler.hpp"

#include <algorithm>
#include <cstring>

namespace blockshift::platform::sdl {

namespace {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);
constexpr int kBandGap = 4; // rows; changes closer than this share a rectangle

} // namespace

Changes changedRects(const FrameChanges& changes) {
    Changes c;
    bool overflow = false;
    int lastChanged = -kBandGap - 1;
    for (int y = changes.firstRow; y <= changes.lastRow && y < kHeight; ++y) {
        const RowSpan span = changes.rows[y];
        if (span.empty()) continue;
        const int x0 = span.x0, x1 = span.x1;
        // Changed rows 10 and 14 share a rectangle, while 10 and 15 do not. After an overflow the
        // gap no longer matters: each later row widens the one rectangle left.
        if (c.count > 0 && (y - lastChanged <= kBandGap || overflow)) {
            ScreenRect& r = c.rects[c.count - 1];
            r.x0 = std::min(r.x0, x0);
            r.x1 = std::max(r.x1, x1);
            r.y1 = y;
        } else if (c.count < Changes::kMax) {
            c.rects[c.count++] = {x0, y, x1, y};
        } else {
            // Too scattered: one rectangle around everything.
            ScreenRect all = c.rects[0];
            // Rows come top to bottom, so rects[0] already has the smallest y0 and only the
            // columns need merging.
            for (int i = 1; i < c.count; ++i) {
                all.x0 = std::min(all.x0, c.rects[i].x0);
                all.x1 = std::max(all.x1, c.rects[i].x1);
            }
            all.x0 = std::min(all.x0, x0);
            all.x1 = std::max(all.x1, x1);
            all.y1 = y;
            c.rects[0] = all;
            c.count = 1;
            overflow = true;
        }
        lastChanged = y;
    }
    return c;
}

void Scaler::layout(const PixelRect& picture) {
    picture_ = picture;
    sourceColumn_.resize(static_cast<std::size_t>(std::max(picture.w, 0)));
    sourceRow_.resize(static_cast<std::size_t>(std::max(picture.h, 0)));
    // Each output pixel shows the screen pixel under its centre.
    for (int i = 0; i < picture.w; ++i) {
        // At twice the screen's width, columns 0 and 1 give 0 (1/4 and 3/4 rounded down) and
        // columns 2 and 3 give 1.
        sourceColumn_[i] = static_cast<std::uint16_t>((2LL * i + 1) * kWidth / (2LL * picture.w));
    }
    for (int i = 0; i < picture.h; ++i) {
        sourceRow_[i] = static_cast<std::uint16_t>((2LL * i + 1) * kHeight / (2LL * picture.h));
    }
}

PixelRect Scaler::outputOf(const ScreenRect& r) const {
    auto first = [](const std::vector<std::uint16_t>& map, int v) {
        return static_cast<int>(std::lower_bound(map.begin(), map.end(), v) - map.begin());
    };
    // The binary search relies on the tables never decreasing. r.x1 is inclusive, so searching for
    // r.x1 + 1 gives an exclusive end: at double width, columns 3 to 5 become 6 up to 12.
    const int ox0 = first(sourceColumn_, r.x0), ox1 = first(sourceColumn_, r.x1 + 1);
    const int oy0 = first(sourceRow_, r.y0), oy1 = first(sourceRow_, r.y1 + 1);
    return {picture_.x + ox0, picture_.y + oy0, ox1 - ox0, oy1 - oy0};
}

void Scaler::draw(const FrameBuffer& frame, const std::array<std::uint32_t, 256>& colours,
                  const ScreenRect& r, std::uint8_t* pixels, int pitch) const {
    const PixelRect out = outputOf(r);
    if (out.w <= 0 || out.h <= 0) return;
    const std::size_t span = static_cast<std::size_t>(out.w) * 4;
    // No source row is -1, so the first row is always converted and the copy below never reads
    // from above the rectangle.
    int drawnRow = -1; // the source row of the output row above, already drawn
    for (int oy = out.y; oy < out.y + out.h; ++oy) {
        const int sy = sourceRow_[oy - picture_.y];
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(oy) * pitch + out.x * 4;
        if (sy == drawnRow) {
            // Every screen row is several output rows tall: copy the one just drawn.
            std::memcpy(row, row - pitch, span);
            continue;
        }
        const std::uint8_t* src = frame.data() + sy * kWidth;
        auto* dst = reinterpret_cast<std::uint32_t*>(row);
        const std::uint16_t* column = sourceColumn_.data() + (out.x - picture_.x);
        for (int i = 0; i < out.w; ++i) dst[i] = colours[src[column[i]]];
        drawnRow = sy;
    }
}

} // namespace blockshift::platform::sdl

#include "hosts/common/scaler.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace blockshift::platform::sdl {

namespace {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);
constexpr int kBandGap = 4;    // rows; changes closer than this share a rectangle
constexpr int kColumnGap = 16; // columns; likewise side by side
constexpr int kBlock = static_cast<int>(FrameChanges::kBlockWidth);

int area(const ScreenRect& r) {
    return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
}

ScreenRect around(const ScreenRect& a, const ScreenRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// A run of one row joins a rectangle it touches, else starts one; with none left, it joins the
// one that grows least.
void add(Changes& c, const ScreenRect& run) {
    for (int i = 0; i < c.count; ++i) {
        ScreenRect& r = c.rects[i];
        if (run.y0 - r.y1 <= kBandGap && run.x0 <= r.x1 + kColumnGap &&
            run.x1 + kColumnGap >= r.x0) {
            r = around(r, run);
            return;
        }
    }
    if (c.count < Changes::kMax) {
        c.rects[c.count++] = run;
        return;
    }
    int best = 0;
    for (int i = 1; i < c.count; ++i)
        if (area(around(c.rects[i], run)) - area(c.rects[i]) <
            area(around(c.rects[best], run)) - area(c.rects[best]))
            best = i;
    c.rects[best] = around(c.rects[best], run);
}

} // namespace

Changes changedRects(const FrameChanges& changes) {
    Changes c;
    for (int y = changes.firstRow; y <= changes.lastRow && y < kHeight; ++y) {
        const RowSpan span = changes.rows[y];
        if (span.empty()) continue;
        std::uint32_t blocks = changes.blocks[y];
        if (blocks == 0) blocks = ~0u; // no blocks given: the span is all there is
        // Each run of changed blocks, a single unchanged block inside it included: one
        // rectangle costs less than two.
        while (blocks != 0) {
            const int first = std::countr_zero(blocks);
            int last = first;
            while (last + 1 < 32 && (((blocks >> (last + 1)) & 1u) ||
                                     (last + 2 < 32 && ((blocks >> (last + 2)) & 1u))))
                ++last;
            const int x0 = std::max<int>(span.x0, first * kBlock);
            const int x1 = std::min<int>(span.x1, last * kBlock + kBlock - 1);
            if (x0 <= x1) add(c, {x0, y, x1, y});
            blocks = last >= 31 ? 0 : blocks & ~((2u << last) - 1u);
        }
    }
    return c;
}

void Scaler::layout(const PixelRect& picture) {
    picture_ = picture;
    sourceColumn_.resize(static_cast<std::size_t>(std::max(picture.w, 0)));
    sourceRow_.resize(static_cast<std::size_t>(std::max(picture.h, 0)));
    // Each output pixel shows the screen pixel under its centre.
    for (int i = 0; i < picture.w; ++i) {
        sourceColumn_[i] = static_cast<std::uint16_t>((2LL * i + 1) * kWidth / (2LL * picture.w));
    }
    for (int i = 0; i < picture.h; ++i) {
        sourceRow_[i] = static_cast<std::uint16_t>((2LL * i + 1) * kHeight / (2LL * picture.h));
    }
    auto firsts = [](const std::vector<std::uint16_t>& map, int n, std::vector<int>& first) {
        first.resize(static_cast<std::size_t>(n) + 1);
        for (int v = 0; v <= n; ++v)
            first[v] = static_cast<int>(std::lower_bound(map.begin(), map.end(), v) - map.begin());
    };
    firsts(sourceColumn_, kWidth, firstColumn_);
    firsts(sourceRow_, kHeight, firstRow_);
}

PixelRect Scaler::outputOf(const ScreenRect& r) const {
    if (firstColumn_.empty()) return {picture_.x, picture_.y, 0, 0};
    const int ox0 = firstColumn_[r.x0], ox1 = firstColumn_[r.x1 + 1];
    const int oy0 = firstRow_[r.y0], oy1 = firstRow_[r.y1 + 1];
    return {picture_.x + ox0, picture_.y + oy0, ox1 - ox0, oy1 - oy0};
}

void Scaler::draw(const FrameBuffer& frame, const std::array<std::uint32_t, 256>& colours,
                  const ScreenRect& r, std::uint8_t* pixels, int pitch) const {
    const PixelRect out = outputOf(r);
    if (out.w <= 0 || out.h <= 0) return;
    const std::size_t span = static_cast<std::size_t>(out.w) * 4;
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

#include "hosts/common/scaler.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace blockshift::platform {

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

namespace {

// Each output pixel of `out` pixels that show `in` screen pixels: the screen pixel under its
// centre (nearest), or the screen pixel at its start and how much of the output pixel the next
// one covers (sharp, for out >= in: an output pixel then covers at most two).
void mapAxis(int in, int out, bool sharp, std::vector<std::uint16_t>& source,
             std::vector<std::uint8_t>& mix, std::vector<int>& first, std::vector<int>& end) {
    const std::size_t n = static_cast<std::size_t>(std::max(out, 0));
    source.assign(n, 0);
    mix.assign(n, 0);
    first.assign(static_cast<std::size_t>(in), 0);
    end.assign(static_cast<std::size_t>(in), 0);
    if (out <= 0) return;
    if (!sharp || out < in) {
        for (int i = 0; i < out; ++i)
            source[i] = static_cast<std::uint16_t>((2LL * i + 1) * in / (2LL * out));
        for (int v = 0; v < in; ++v) {
            first[v] = static_cast<int>(std::lower_bound(source.begin(), source.end(), v) -
                                        source.begin());
            end[v] = static_cast<int>(std::lower_bound(source.begin(), source.end(), v + 1) -
                                      source.begin());
        }
        return;
    }
    // In units of 1/out screen pixel, output pixel i covers [i * in, (i + 1) * in).
    for (int i = 0; i < out; ++i) {
        const long long a = static_cast<long long>(i) * in, b = a + in;
        long long c = a / out;
        const long long edge = (c + 1) * out;
        long long m = b > edge ? ((b - edge) * 256 + in / 2) / in : 0;
        if (m >= 256) { // next to nothing of c
            ++c;
            m = 0;
        }
        source[i] = static_cast<std::uint16_t>(c);
        mix[i] = static_cast<std::uint8_t>(m);
    }
    for (int v = 0; v < in; ++v) {
        first[v] = static_cast<int>(static_cast<long long>(v) * out / in);
        end[v] = static_cast<int>((static_cast<long long>(v + 1) * out + in - 1) / in);
    }
}

// a and b mixed, m/256 of b, each byte on its own and rounded: any layout of four 8-bit
// channels.
inline std::uint32_t mixColours(std::uint32_t a, std::uint32_t b, std::uint32_t m) {
    const std::uint32_t k = 256 - m;
    const std::uint32_t rb =
        (((a & 0x00FF00FFu) * k + (b & 0x00FF00FFu) * m + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * k + ((b >> 8) & 0x00FF00FFu) * m + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

} // namespace

void Scaler::layout(const PixelRect& picture, ScaleMode mode) {
    picture_ = picture;
    mode_ = mode;
    const bool sharp = mode == ScaleMode::sharp;
    mapAxis(kWidth, picture.w, sharp, sourceColumn_, columnMix_, firstColumn_, endColumn_);
    mapAxis(kHeight, picture.h, sharp, sourceRow_, rowMix_, firstRow_, endRow_);
    mixedColumns_.clear();
    for (int i = 0; i < picture.w; ++i)
        if (columnMix_[i] != 0) mixedColumns_.push_back(i);
    for (auto& line : lines_) line.assign(static_cast<std::size_t>(std::max(picture.w, 0)), 0);
}

PixelRect Scaler::outputOf(const ScreenRect& r) const {
    if (firstColumn_.empty() || firstRow_.empty()) return {picture_.x, picture_.y, 0, 0};
    const int ox0 = firstColumn_[r.x0], ox1 = endColumn_[r.x1];
    const int oy0 = firstRow_[r.y0], oy1 = endRow_[r.y1];
    return {picture_.x + ox0, picture_.y + oy0, ox1 - ox0, oy1 - oy0};
}

void Scaler::drawLine(const std::uint8_t* src, const std::array<std::uint32_t, 256>& colours,
                      int from, int count, std::uint32_t* dst) const {
    const std::uint16_t* column = sourceColumn_.data() + from;
    for (int i = 0; i < count; ++i) dst[i] = colours[src[column[i]]];
    // Then the few that an edge crosses.
    for (auto it = std::lower_bound(mixedColumns_.begin(), mixedColumns_.end(), from);
         it != mixedColumns_.end() && *it < from + count; ++it) {
        const int i = *it;
        dst[i - from] = mixColours(dst[i - from], colours[src[sourceColumn_[i] + 1]], columnMix_[i]);
    }
}

void Scaler::draw(const FrameBuffer& frame, const std::array<std::uint32_t, 256>& colours,
                  const ScreenRect& r, std::uint8_t* pixels, int pitch) const {
    const PixelRect out = outputOf(r);
    if (out.w <= 0 || out.h <= 0) return;
    const std::size_t span = static_cast<std::size_t>(out.w) * 4;
    const int from = out.x - picture_.x;
    lineRow_[0] = lineRow_[1] = -1;
    int next = 0; // the line to replace: rows come in order, so the older of the two
    const auto line = [&](int sy) -> const std::uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (lineRow_[k] == sy) return lines_[k].data();
        const int k = next;
        next ^= 1;
        lineRow_[k] = sy;
        drawLine(frame.data() + sy * kWidth, colours, from, out.w, lines_[k].data());
        return lines_[k].data();
    };
    for (int oy = out.y; oy < out.y + out.h; ++oy) {
        const int i = oy - picture_.y;
        const int sy = sourceRow_[i];
        auto* dst = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(oy) * pitch +
                                                     out.x * 4);
        const std::uint32_t m = rowMix_[i];
        if (m == 0) {
            // Every screen row is several output rows tall: each is scaled across once.
            std::memcpy(dst, line(sy), span);
            continue;
        }
        // An edge between two screen rows crosses this output row.
        const std::uint32_t* upper = line(sy);
        const std::uint32_t* lower = line(sy + 1);
        for (int x = 0; x < out.w; ++x) dst[x] = mixColours(upper[x], lower[x], m);
    }
}

} // namespace blockshift::platform

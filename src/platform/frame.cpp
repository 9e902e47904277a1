/*
 * Finds what differs between the picture of the last comparison and the current one, and copies
 * just those parts into another buffer. compare keeps its own copy of picture and palette, brings
 * it up to date as it goes, and hands out one result object that its next call overwrites. apply
 * therefore suits a copy that has had each earlier result applied; a result left out is not made
 * good by the next one.
 */
#include "platform/frame.hpp"

#include <cstring>

namespace blockshift::platform {

namespace {

constexpr std::size_t kWidth = kScreenWidth;
constexpr std::size_t kBand = 8; // rows; 200 is a multiple
static_assert(kScreenHeight % kBand == 0);
constexpr std::size_t kBlock = FrameChanges::kBlockWidth;
constexpr std::uint32_t kAllBlocks = (1u << (kWidth / kBlock)) - 1;
static_assert(kWidth % kBlock == 0 && kWidth / kBlock <= 32);

// The first and last column where rows `a` and `b` differ; they do differ somewhere.
RowSpan differingColumns(const std::uint8_t* a, const std::uint8_t* b) {
    std::size_t x0 = 0, x1 = kWidth - 1;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1] == b[x1]) --x1;
    return {static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(x1)};
}

} // namespace

void FrameChanges::apply(const FrameBuffer& now, FrameBuffer& copy) const {
    for (std::size_t y = firstRow; y <= lastRow && y < kScreenHeight; ++y) {
        const RowSpan s = rows[y];
        if (s.empty()) continue;
        const std::size_t at = y * kWidth + s.x0;
        std::memcpy(copy.data() + at, now.data() + at, s.x1 - s.x0 + 1u);
    }
}

const FrameChanges& FrameHistory::compare(const FrameBuffer& now, const DacPalette& palette) {
    FrameChanges& c = changes_;
    // Only the rows in the last result's range were written by it, so only these are cleared.
    for (std::size_t y = c.firstRow; y <= c.lastRow && y < kScreenHeight; ++y) {
        c.rows[y] = {};
        c.blocks[y] = 0;
    }
    // With no row found the range stays inverted, 200 to 0, and loops over it do not run.
    c.firstRow = kScreenHeight;
    c.lastRow = 0;
    if (!started_) {
        started_ = true;
        shown_ = now;
        shownPalette_ = palette;
        c.palette = true;
        c.rows.fill({0, kWidth - 1});
        c.blocks.fill(kAllBlocks);
        c.firstRow = 0;
        c.lastRow = kScreenHeight - 1;
        return c;
    }
    c.palette = palette != shownPalette_;
    if (c.palette) shownPalette_ = palette;
    for (std::size_t y = 0; y < kScreenHeight; ++y) {
        std::uint8_t* was = shown_.data() + y * kWidth;
        const std::uint8_t* is = now.data() + y * kWidth;
        // Most of a frame is as it was: whole bands of rows are passed over at once.
        if (y % kBand == 0 && std::memcmp(was, is, kBand * kWidth) == 0) {
            // The loop's own step adds the eighth row: at y 16 this gives 23, and row 24 comes
            // next.
            y += kBand - 1;
            continue;
        }
        if (std::memcmp(was, is, kWidth) == 0) continue;
        const RowSpan s = differingColumns(was, is);
        std::uint32_t blocks = 0;
        // The span may bridge blocks that did not change, so each is compared, and before the copy
        // below overwrites the old row.
        for (std::size_t b = s.x0 / kBlock; b <= s.x1 / kBlock; ++b)
            if (std::memcmp(was + b * kBlock, is + b * kBlock, kBlock) != 0) blocks |= 1u << b;
        std::memcpy(was + s.x0, is + s.x0, s.x1 - s.x0 + 1u);
        c.rows[y] = s;
        c.blocks[y] = blocks;
        if (c.firstRow == kScreenHeight) c.firstRow = static_cast<std::uint16_t>(y);
        c.lastRow = static_cast<std::uint16_t>(y);
    }
    return c;
}

} // namespace blockshift::platform

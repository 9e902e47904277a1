#include "pc/frame.hpp"

#include <bit>
#include <cstring>

namespace blockshift::platform {

namespace {

constexpr std::size_t kWidth = kScreenWidth;
constexpr std::size_t kBand = 8; // rows; 200 is a multiple
static_assert(kScreenHeight % kBand == 0);
constexpr std::size_t kBlock = FrameChanges::kBlockWidth;
constexpr std::uint32_t kAllBlocks = (1u << (kWidth / kBlock)) - 1;
static_assert(kWidth % kBlock == 0 && kWidth / kBlock <= 32);

// Compared a machine word at a time: a byte loop costs eight times as many steps, and the
// browser's C library compares memory a byte at a time. Row starts are word-aligned (320 is a
// multiple of 8); the copies into words let the compiler use plain loads.
using Word = std::uint64_t;
constexpr std::size_t kWordBytes = sizeof(Word);
static_assert(kWidth % kWordBytes == 0 && kBlock % kWordBytes == 0);

Word wordAt(const std::uint8_t* p) {
    Word w;
    std::memcpy(&w, p, kWordBytes);
    return w;
}

// Which byte of a word's first (lowest-addressed) or last differing byte `diff` marks.
std::size_t firstByteOf(Word diff) {
    return static_cast<std::size_t>(std::endian::native == std::endian::little
                                        ? std::countr_zero(diff)
                                        : std::countl_zero(diff)) / 8;
}
std::size_t lastByteOf(Word diff) {
    return kWordBytes - 1 -
           static_cast<std::size_t>(std::endian::native == std::endian::little
                                        ? std::countl_zero(diff)
                                        : std::countr_zero(diff)) / 8;
}

// The differing bits of `n` bytes (a multiple of a word) of `a` and `b`, taken together, which
// the compiler can do in vector registers; 0 when they are the same.
Word differingBits(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    Word diff = 0;
    for (std::size_t j = 0; j < n; j += kWordBytes) diff |= wordAt(a + j) ^ wordAt(b + j);
    return diff;
}

// Whether `n` bytes (a multiple of 64: a row, a band, a picture) are the same, looked at 64
// bytes to a test.
constexpr std::size_t kChunk = 64;
static_assert(kWidth % kChunk == 0 && kScreenBytes % kChunk == 0);
bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    for (std::size_t i = 0; i < n; i += kChunk)
        if (differingBits(a + i, b + i, kChunk) != 0) return false;
    return true;
}

// The first and last column where rows `a` and `b` differ; they do differ somewhere.
RowSpan differingColumns(const std::uint8_t* a, const std::uint8_t* b) {
    std::size_t x0 = 0, x1 = kWidth - kWordBytes;
    Word diff;
    while ((diff = wordAt(a + x0) ^ wordAt(b + x0)) == 0) x0 += kWordBytes;
    x0 += firstByteOf(diff);
    while ((diff = wordAt(a + x1) ^ wordAt(b + x1)) == 0) x1 -= kWordBytes;
    x1 += lastByteOf(diff);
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
    for (std::size_t y = c.firstRow; y <= c.lastRow && y < kScreenHeight; ++y) {
        c.rows[y] = {};
        c.blocks[y] = 0;
    }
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
        if (y % kBand == 0 && sameBytes(was, is, kBand * kWidth)) {
            y += kBand - 1;
            continue;
        }
        if (sameBytes(was, is, kWidth)) continue;
        const RowSpan s = differingColumns(was, is);
        std::uint32_t blocks = 0;
        for (std::size_t b = s.x0 / kBlock; b <= s.x1 / kBlock; ++b)
            if (differingBits(was + b * kBlock, is + b * kBlock, kBlock) != 0) blocks |= 1u << b;
        std::memcpy(was + s.x0, is + s.x0, s.x1 - s.x0 + 1u);
        c.rows[y] = s;
        c.blocks[y] = blocks;
        if (c.firstRow == kScreenHeight) c.firstRow = static_cast<std::uint16_t>(y);
        c.lastRow = static_cast<std::uint16_t>(y);
    }
    return c;
}

bool FrameHistory::differs(const FrameBuffer& now, const DacPalette& palette) const {
    return !started_ || palette != shownPalette_ ||
           !sameBytes(now.data(), shown_.data(), now.size());
}

} // namespace blockshift::platform

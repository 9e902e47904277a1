#pragma once
// The picture of one display refresh as a host gets it, and what changed in it since the host
// last looked. Comparing 64000 bytes costs more than everything else a refresh does, so it
// happens only when a host asks, at most once a refresh, and only changed rows are copied.
#include <array>
#include <cstdint>

#include "data/types.hpp"

namespace blockshift::platform {

// 256 DAC entries of red, green, blue, six bits each (0 to 63).
using DacPalette = std::array<std::uint8_t, 768>;

// A DAC level at the eight bits of a screen's colours and a PNG palette: the six bits repeat
// into the low two, so 0 stays black, 63 becomes full brightness (255) and every step keeps its
// place. Bits 6 and 7 are no part of a level.
constexpr std::uint8_t dacLevelTo8Bit(std::uint8_t v) {
    v &= 0x3F;
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// Columns x0..x1 of one screen row, bounds included; empty when x0 > x1.
struct RowSpan {
    std::uint16_t x0 = kScreenWidth;
    std::uint16_t x1 = 0;
    bool empty() const { return x0 > x1; }
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

struct FrameChanges {
    bool palette = false; // some DAC entry changed: any pixel may show another colour
    // Every changed row lies in firstRow..lastRow (none when firstRow > lastRow); rows[y] holds
    // the columns of row y that changed.
    std::uint16_t firstRow = kScreenHeight;
    std::uint16_t lastRow = 0;
    std::array<RowSpan, kScreenHeight> rows{};
    // Bit i of blocks[y]: columns 16i to 16i + 15 of row y changed; so a row whose changes
    // lie far apart (a clock digit and a sliding column) need not be redrawn in between.
    static constexpr std::size_t kBlockWidth = 16;
    std::array<std::uint32_t, kScreenHeight> blocks{};

    bool pixels() const { return firstRow <= lastRow; }
    bool any() const { return palette || pixels(); }
    // Brings `copy`, which held the previous picture, up to `now` by copying the changed spans.
    void apply(const FrameBuffer& now, FrameBuffer& copy) const;
};

// The picture last compared, to compare the next one with.
class FrameHistory {
  public:
    // What differs between `now` and the picture of the previous call (everything at the first
    // call); the changed spans are copied over, so the next call compares with `now`.
    const FrameChanges& compare(const FrameBuffer& now, const DacPalette& palette);
    // Whether `now` differs from the picture last compared, which stays as it is.
    bool differs(const FrameBuffer& now, const DacPalette& palette) const;

  private:
    FrameBuffer shown_{};
    DacPalette shownPalette_{};
    bool started_ = false;
    FrameChanges changes_;
};

// One refresh's picture: the PC's own frame buffer and DAC, valid for the call it is given to.
class Frame {
  public:
    Frame(const FrameBuffer& pixels, const DacPalette& palette, FrameHistory& history)
        : pixels_(pixels), palette_(palette), history_(history) {}
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    const FrameBuffer& pixels() const { return pixels_; }
    const DacPalette& palette() const { return palette_; }
    // What differs from the picture of the last refresh at which changes() was called
    // (everything, the first time). The first call of a refresh compares, later calls of the
    // same refresh return the same result; a refresh at which nobody calls costs nothing, and
    // the next call then reports everything since.
    const FrameChanges& changes() const {
        if (!changes_) changes_ = &history_.compare(pixels_, palette_);
        return *changes_;
    }
    // Whether changes() was called for this refresh: a host that shows nothing does not ask.
    bool looked() const { return changes_ != nullptr; }

  private:
    const FrameBuffer& pixels_;
    const DacPalette& palette_;
    FrameHistory& history_;
    mutable const FrameChanges* changes_ = nullptr;
};

} // namespace blockshift::platform

#include "icon.hpp"

#include <iterator>
#include <stdexcept>

#include "art.hpp"
#include "look.hpp"
#include "data/board_views.hpp"
#include "data/targets.hpp"

namespace blockshift::art {

namespace {

// How one size of kIconSizes is drawn, in the same order: 4 x 4 cells `gap` pixels apart (the
// gaps stay black), each a tile of the big view of `level`, or at level -1 a plain square of
// level 2's small view; then enlarged `scale` times. The motif is centred.
struct Plan {
    int level;
    int gap;
    int scale;
};

constexpr Plan kPlans[] = {
    {-1, 1, 1}, // 16: 3-pixel squares
    {3, 0, 1},  // 24: level 4's 6-pixel tiles side by side
    {3, 1, 1},  // 32: level 4's tiles as its board lays them
    {1, 1, 1},  // 48: level 2's 11-pixel tiles
    {0, 0, 1},  // 64: level 1's 16-pixel tiles, which make the large sizes enlarged
    {0, 0, 2},  // 128
    {0, 0, 4},  // 256
};
static_assert(std::size(kPlans) == std::size(kIconSizes));

// The plate behind the opaque icons: the deep blue of the game's panels.
constexpr int kIconBackground = colour::kNight;

} // namespace

std::vector<std::uint8_t> drawIcon(int size) {
    const Plan* plan = nullptr;
    for (std::size_t i = 0; i < std::size(kIconSizes); ++i)
        if (kIconSizes[i] == size) plan = &kPlans[i];
    if (!plan) throw std::runtime_error("no icon of " + std::to_string(size) + " pixels");

    const int cell = plan->level < 0 ? data::smallViewLayouts[1].cellSize
                                     : data::bigViewLayouts.at(std::size_t(plan->level)).cellSize;
    const int pitch = cell + plan->gap;
    const int motif = 3 * pitch + cell;
    const int margin = (size / plan->scale - motif) / 2;
    Sprite small(size / plan->scale, size / plan->scale, 0);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The colour of the level 1 block in the cell's quarter.
            const int colour = data::level1Blocks[std::size_t((r / 2) * 2 + c / 2)];
            const int x = margin + c * pitch, y = margin + r * pitch;
            if (plan->level < 0)
                small.fill(x, y, cell, cell, colour);
            else
                small.draw(tileLook(plan->level, colour), x, y);
        }
    }
    std::vector<std::uint8_t> pixels(std::size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[std::size_t(y) * size + x] =
                static_cast<std::uint8_t>(small.at(x / plan->scale, y / plan->scale));
    return pixels;
}

std::vector<std::uint8_t> drawWebIcon(const WebIcon& icon) {
    // The largest desktop size that, enlarged a whole number of times, fits the motif's room:
    // the whole side, or the square inside the mask's circle (side 0.8 / sqrt 2).
    const int room = icon.maskable ? icon.size * 4 / 7 : icon.size;
    int source = kIconSizes[0];
    int scale = 1;
    for (const int s : kIconSizes)
        for (int k = 1; k * s <= room; ++k)
            if (k * s > scale * source) source = s, scale = k;
    const auto motif = drawIcon(source);
    const int side = source * scale;
    const int margin = (icon.size - side) / 2;
    const int background = icon.opaque ? kIconBackground : 0;
    std::vector<std::uint8_t> pixels(std::size_t(icon.size) * icon.size,
                                     static_cast<std::uint8_t>(background));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::uint8_t p = motif[std::size_t(y / scale) * source + x / scale];
            if (p != 0) pixels[std::size_t(margin + y) * icon.size + margin + x] = p;
        }
    return pixels;
}

} // namespace blockshift::art

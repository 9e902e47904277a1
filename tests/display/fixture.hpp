#pragma once
// A fresh Game on a headless PC, and a synthetic tile sheet whose sprites stand at the places and
// sizes the drawing routines expect.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "state/game.hpp"
#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"

namespace blockshift::testing {

struct GameOnPc {
    platform::HeadlessHost host{std::filesystem::temp_directory_path(), false};
    platform::Pc pc{host};
    std::unique_ptr<Game> game = std::make_unique<Game>(pc);
    Game& g = *game;

    FrameBuffer& screen() { return g.screen(); }
    void installLevel(std::uint16_t levelIndex);
};

// Distinct non-zero pixels for every tile, marker, button look, neck and digit image, each as a
// full rectangle of its size with colour 0 to its right and below, as the run rule needs.
void paintSyntheticTileSheet(std::span<std::uint8_t> sheet);

// The colour a synthetic sprite region was painted with at its pixel (x, y) counted from its
// top-left corner; `seed` tells the regions apart.
constexpr std::uint8_t syntheticPixel(unsigned seed, unsigned x, unsigned y) {
    return static_cast<std::uint8_t>(1 + (seed * 53 + x * 7 + y * 13) % 254);
}

std::size_t countDifferences(const FrameBuffer& a, const FrameBuffer& b);

} // namespace blockshift::testing

#pragma once
// The DAC as the game programs it on entering graphics mode: what the tools and tests show a
// picture or a composed screen in without running the game.
#include <cstddef>

#include "data/palette.hpp"
#include "pc/frame.hpp"

namespace blockshift::platform {

constexpr DacPalette gameDac() {
    DacPalette dac{};
    for (std::size_t i = 0; i < data::gamePalette.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k) dac[3 * i + k] = data::gamePalette[i][k];
    return dac;
}

} // namespace blockshift::platform

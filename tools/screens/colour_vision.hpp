#pragma once
// The palette as a player with a colour-vision deficiency sees it: the linear-light matrices of
// Machado, Oliveira and Fernandes (2009) at full severity.
#include "pc/frame.hpp"

namespace blockshift::screens {

struct Deficiency {
    const char* name;
    double matrix[3][3]; // linear-light red, green, blue as seen, from those shown
};

// clang-format off
inline constexpr Deficiency kDeficiencies[] = {
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};
// clang-format on

// Each DAC entry (0 to 63, sRGB-encoded) as seen with `d`.
platform::DacPalette simulated(const platform::DacPalette& dac, const Deficiency& d);

} // namespace blockshift::screens

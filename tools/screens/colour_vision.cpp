/*
 * Turns a palette into the one seen with a given colour-vision deficiency: each entry goes from
 * DAC steps to linear light, through the matrix, and back to DAC steps.
 */
#include "colour_vision.hpp"

#include <algorithm>
#include <cmath>

namespace blockshift::screens {

namespace {

double toLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double toEncoded(double v) {
    // The matrix can leave the range: full green under protanopia gives a red of 1.052583, which
    // is cut to 1 and becomes 63.
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

} // namespace

platform::DacPalette simulated(const platform::DacPalette& dac, const Deficiency& d) {
    platform::DacPalette out{};
    for (std::size_t i = 0; i < 256; ++i) {
        double rgb[3];
        for (std::size_t k = 0; k < 3; ++k) rgb[k] = toLinear(dac[i * 3 + k] / 63.0);
        for (std::size_t k = 0; k < 3; ++k) {
            const auto& m = d.matrix[k];
            const double v = m[0] * rgb[0] + m[1] * rgb[1] + m[2] * rgb[2];
            out[i * 3 + k] = static_cast<std::uint8_t>(std::lround(toEncoded(v) * 63.0));
        }
    }
    return out;
}

} // namespace blockshift::screens

/*
 * Blends pseudo-random values at grid corners into smooth noise, sums that over octaves, and
 * separately dithers a 0..1 value onto a colour ramp.
 */
#include "texture.hpp"

#include <algorithm>
#include <cmath>

namespace blockshift::art {

namespace {

double lattice(int x, int y, std::uint32_t seed) {
    return static_cast<double>(noise(x, y, seed) & 0xFFFF) / 65535.0;
}

double valueNoise(double x, double y, std::uint32_t seed) {
    // Floor, not a bare cast, keeps the fraction in 0..1 below zero: -0.3 gives cell -1, fraction
    // 0.7.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

} // namespace

double smoothNoise(double x, double y, double scale, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise(x / scale, y / scale, seed + std::uint32_t(o) * 977u);
        weight += amplitude;
        amplitude *= 0.5;
        scale *= 0.5;
    }
    // Dividing by the summed weights (1.5 for two octaves) keeps the result in 0..1; `octaves`
    // must be at least 1.
    return sum / weight;
}

int rampColour(const std::vector<int>& ramp, double value, int x, int y) {
    const double v = std::clamp(value, 0.0, 0.9999) * static_cast<double>(ramp.size() - 1);
    const int base = static_cast<int>(v);
    const double frac = v - base;
    // With five entries, 0.6 gives v = 2.4: entry 3 where bayer4 is below 5.9, else entry 2.
    const int step = frac * 16 > bayer4(x, y) + 0.5 ? 1 : 0;
    return ramp[std::size_t(std::min<int>(base + step, static_cast<int>(ramp.size()) - 1))];
}

} // namespace blockshift::art

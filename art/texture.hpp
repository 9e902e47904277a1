#pragma once
// Surface textures for the backgrounds: smooth noise quantised onto a ramp of palette entries
// with an ordered dither, so that the few colours of the palette blend like many.
#include <vector>

#include "canvas.hpp"

namespace blockshift::art {

// Smooth noise in 0..1 with features about `scale` pixels across, summed over `octaves`.
double smoothNoise(double x, double y, double scale, int octaves, std::uint32_t seed);

// The ramp entry for a value 0..1 at (x, y), dithered between neighbouring entries.
int rampColour(const std::vector<int>& ramp, double value, int x, int y);

} // namespace blockshift::art

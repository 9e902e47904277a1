#pragma once
// The planar picture file: 320 x 200 pixels of 32 colours as five bit-planes of 8000 bytes,
// plane 0 (least significant bit) first; byte 40 y + b of a plane holds pixels 8 b to 8 b + 7 of
// row y, bit 7 the leftmost.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace blockshift::picture {

constexpr std::size_t kPixels = 320 * 200;
constexpr std::size_t kFileBytes = 40000;
constexpr std::uint8_t kColours = 32;

using Pixels = std::array<std::uint8_t, kPixels>;
using PlanarFile = std::array<std::uint8_t, kFileBytes>;

// The file of a picture, or nothing when a pixel is 32 or more; `badPixel` then holds the
// offset of the first such pixel.
std::optional<PlanarFile> encodePlanar(const Pixels& pixels, std::size_t* badPixel = nullptr);

Pixels decodePlanar(const PlanarFile& file);

} // namespace blockshift::picture

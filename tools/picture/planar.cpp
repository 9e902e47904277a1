/*
 * Converts between one byte per pixel and five separate bit-planes, with both directions sharing
 * one bit order. Encoding stops at the first colour out of range; decoding cannot fail, since five
 * bits give at most 31.
 */
#include "planar.hpp"

namespace blockshift::picture {

namespace {
constexpr std::size_t kPlaneBytes = kFileBytes / 5;
}

std::optional<PlanarFile> encodePlanar(const Pixels& pixels, std::size_t* badPixel) {
    PlanarFile file{};
    for (std::size_t i = 0; i < kPixels; ++i) {
        const std::uint8_t c = pixels[i];
        if (c >= kColours) {
            if (badPixel) *badPixel = i;
            return std::nullopt;
        }
        // Pixel 10 in colour 5 has mask 0x20 and sets it in byte 1 of plane 0 and of plane 2, file
        // offsets 1 and 16001.
        const auto mask = static_cast<std::uint8_t>(0x80 >> (i % 8));
        for (std::size_t p = 0; p < 5; ++p)
            if (c & (1u << p)) file[p * kPlaneBytes + i / 8] |= mask;
    }
    return file;
}

Pixels decodePlanar(const PlanarFile& file) {
    Pixels pixels{};
    for (std::size_t i = 0; i < kPixels; ++i) {
        const unsigned bit = 7 - i % 8;
        unsigned c = 0;
        for (std::size_t p = 0; p < 5; ++p) c |= ((file[p * kPlaneBytes + i / 8] >> bit) & 1u) << p;
        pixels[i] = static_cast<std::uint8_t>(c);
    }
    return pixels;
}

} // namespace blockshift::picture

#pragma once
// Indexed PNG files: the screen captures, the screenshots and the picture tool's exchange
// format. The PNG palette holds 8-bit levels; the VGA DAC's 6-bit levels map onto them by
// bit replication, so 63 becomes 255 and every DAC level survives the trip both ways.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/host.hpp"

namespace blockshift::platform {

// An 8-bit level's top six bits: the inverse of dacLevelTo8Bit (pc/frame.hpp).
constexpr std::uint8_t pngLevelToDac(std::uint8_t v) {
    return static_cast<std::uint8_t>(v >> 2);
}

struct IndexedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // width * height palette indices, row by row
    // Red, green, blue at 8 bits for each palette entry in the file; entries the file does
    // not have are 0.
    std::array<std::uint8_t, 768> palette{};
    std::uint16_t paletteEntries = 0; // 1 to 256

    // The palette as DAC levels (0 to 63).
    DacPalette dacPalette() const;
};

// Writes `indices` (width * height bytes, row by row) as an 8-bit indexed PNG whose 256
// palette entries are `dac` shown at 8 bits; palette entry `transparent`, if 0 to 255, is clear
// (a tRNS chunk), the others opaque. The file is written under a temporary name and renamed
// over `file`, so a link there is replaced, never written through. Returns an empty string on
// success, else "FILE: reason"; nothing half written stays.
std::string writeIndexedPng(const std::filesystem::path& file, const std::uint8_t* indices,
                            std::uint32_t width, std::uint32_t height, const DacPalette& dac,
                            int transparent = -1);

inline std::string writeIndexedPng(const std::filesystem::path& file, const FrameBuffer& frame,
                                   const DacPalette& dac) {
    return writeIndexedPng(file, frame.data(), kScreenWidth, kScreenHeight, dac);
}

// Writes `frame` as a PNG into `file`, which must not exist yet: it is created exclusively, so
// neither a file nor a link (dangling or not) under the name is written through. `taken`, when
// given, tells that the name was taken, so that the caller may try another.
std::string writeNewIndexedPng(const std::filesystem::path& file, const FrameBuffer& frame,
                               const DacPalette& dac, bool* taken = nullptr);

// Writes the 64000 bytes of `frame` as they are, replacing `file` as writeIndexedPng does. Returns
// an empty string on success, else what went wrong.
std::string writeRawFrame(const std::filesystem::path& file, const FrameBuffer& frame);

// Reads an indexed PNG (any bit depth of 1 to 8, interlaced or not) into `image`. Returns an
// empty string on success, else a one-line reason (not a PNG, not indexed, truncated, a pixel
// outside the palette, larger than 4096 x 4096); `image` is then left empty. `colour`, when
// given, tells whether the file was a PNG of another colour type.
std::string readIndexedPng(const std::filesystem::path& file, IndexedImage& image,
                           bool* colour = nullptr);

struct ColourImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Red, green, blue, alpha of each pixel, row by row, at 16 bits: an 8-bit level v is v * 257,
    // so every level of a file of either depth is kept exactly. Opaque is 65535.
    std::vector<std::array<std::uint16_t, 4>> pixels;
};

// Reads a grey or colour PNG, with or without alpha or a transparent colour, of any bit depth,
// into `image`. Errors as readIndexedPng's; an indexed PNG is refused.
std::string readColourPng(const std::filesystem::path& file, ColourImage& image);

} // namespace blockshift::platform

#include "convert.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <vector>

#include "planar.hpp"
#include "pc/game_dac.hpp"
#include "hosts/common/png_io.hpp"
#include "hosts/common/native_files.hpp"

namespace blockshift::picture {

namespace {

std::string name(const std::filesystem::path& p) {
    return p.string();
}

// Written under a temporary name and renamed over the target, so a failed run never leaves
// half a file and a link under the name is replaced, not written through.
std::string writeWhole(const std::filesystem::path& file, const std::uint8_t* bytes,
                       std::size_t count) {
    return platform::native::replaceFile(file, {bytes, count});
}

} // namespace

std::string planarToPng(const std::filesystem::path& planar, const std::filesystem::path& png) {
    // The game reads the first 40000 bytes; one more tells a longer file.
    std::vector<std::uint8_t> bytes;
    if (std::string error = platform::native::readStart(planar, kFileBytes + 1, bytes);
        !error.empty())
        return error;
    const std::size_t got = bytes.size();
    // The game reads only the first 40000 bytes of a longer file; a shorter one is no picture.
    if (got < kFileBytes)
        return name(planar) + ": " + std::to_string(got) + " bytes, a picture file has 40000";
    PlanarFile file{};
    std::copy_n(bytes.begin(), kFileBytes, reinterpret_cast<char*>(file.data()));
    const Pixels pixels = decodePlanar(file);
    return platform::writeIndexedPng(png, pixels.data(), 320, 200, platform::gameDac());
}

namespace {

// The pixels of a colour PNG as palette indices: each must be exactly one of the colours 0 to
// 31 as the indexed PNG shows them, and opaque. Entries 1 and 19 are the same colour: the
// lower index wins.
std::string colourIndices(const std::filesystem::path& png, const platform::ColourImage& image,
                          Pixels& pixels) {
    const platform::DacPalette dac = platform::gameDac();
    const auto level = [&dac](std::size_t i) {
        return static_cast<std::uint16_t>(platform::dacLevelTo8Bit(dac[i]) * 257);
    };
    for (std::size_t at = 0; at < kPixels; ++at) {
        const auto& [r, g, b, a] = image.pixels[at];
        std::size_t index = 0;
        while (index < kColours &&
               (level(3 * index) != r || level(3 * index + 1) != g || level(3 * index + 2) != b))
            ++index;
        if (index < kColours && a == 0xFFFF) {
            pixels[at] = static_cast<std::uint8_t>(index);
            continue;
        }
        char colour[40];
        if (r % 257 == 0 && g % 257 == 0 && b % 257 == 0 && a % 257 == 0)
            std::snprintf(colour, sizeof colour, "#%02X%02X%02X", r / 257, g / 257, b / 257);
        else
            std::snprintf(colour, sizeof colour, "#%04X%04X%04X", r, g, b);
        std::string what = colour;
        if (a != 0xFFFF) what += " with alpha " + std::to_string(a % 257 == 0 ? a / 257 : a);
        return name(png) + ": colour " + what + " at (" + std::to_string(at % 320) + ", " +
               std::to_string(at / 320) +
               "), a picture uses the opaque colours 0 to 31 of the game's palette only";
    }
    return {};
}

std::string colourName(const std::uint8_t* rgb) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return colour;
}

// The pixels of an indexed PNG as the game's palette indices, by the colour each pixel's
// palette entry shows, as colourIndices does: a paint program that recolours a picture may
// reorder the palette. An entry that shows the game's colour of the same index keeps it, so
// that a PNG in the game's palette comes back byte for byte (entries 1 and 19 are alike).
std::string paletteIndices(const std::filesystem::path& png, const platform::IndexedImage& image,
                           Pixels& pixels) {
    const platform::DacPalette dac = platform::gameDac();
    const auto same = [&](std::size_t entry, std::size_t index) {
        for (std::size_t k = 0; k < 3; ++k)
            if (image.palette[3 * entry + k] != platform::dacLevelTo8Bit(dac[3 * index + k]))
                return false;
        return true;
    };
    constexpr int kNone = -1;
    std::array<int, 256> gameIndex;
    gameIndex.fill(kNone);
    for (std::size_t entry = 0; entry < image.paletteEntries; ++entry) {
        if (entry < kColours && same(entry, entry)) {
            gameIndex[entry] = static_cast<int>(entry);
            continue;
        }
        for (std::size_t index = 0; index < kColours && gameIndex[entry] == kNone; ++index)
            if (same(entry, index)) gameIndex[entry] = static_cast<int>(index);
    }
    for (std::size_t at = 0; at < kPixels; ++at) {
        const std::uint8_t entry = image.pixels[at];
        if (gameIndex[entry] != kNone) {
            pixels[at] = static_cast<std::uint8_t>(gameIndex[entry]);
            continue;
        }
        return name(png) + ": colour " + colourName(&image.palette[3 * entry]) +
               " (palette entry " + std::to_string(entry) + ") at (" + std::to_string(at % 320) +
               ", " + std::to_string(at / 320) +
               "), a picture uses the colours 0 to 31 of the game's palette only";
    }
    return {};
}

} // namespace

std::string pngToPlanar(const std::filesystem::path& png, const std::filesystem::path& planar) {
    Pixels pixels{};
    const auto wrongSize = [&png](std::uint32_t width, std::uint32_t height) {
        return name(png) + ": " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, a picture is 320 x 200";
    };
    platform::IndexedImage image;
    bool colour = false;
    if (std::string e = platform::readIndexedPng(png, image, &colour); colour) {
        platform::ColourImage rgb;
        if (std::string e = platform::readColourPng(png, rgb); !e.empty()) return e;
        if (rgb.width != 320 || rgb.height != 200) return wrongSize(rgb.width, rgb.height);
        if (std::string e = colourIndices(png, rgb, pixels); !e.empty()) return e;
    } else {
        if (!e.empty()) return e;
        if (image.width != 320 || image.height != 200) return wrongSize(image.width, image.height);
        if (std::string e = paletteIndices(png, image, pixels); !e.empty()) return e;
    }
    std::size_t bad = 0;
    const auto file = encodePlanar(pixels, &bad);
    if (!file)
        return name(png) + ": colour " + std::to_string(pixels[bad]) + " at (" +
               std::to_string(bad % 320) + ", " + std::to_string(bad / 320) +
               "), a picture uses colours 0 to 31 only";
    return writeWhole(planar, file->data(), file->size());
}

} // namespace blockshift::picture

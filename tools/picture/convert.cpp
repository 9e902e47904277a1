#include "convert.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/palette.hpp"
#include "planar.hpp"
#include "platform/headless/png_io.hpp"

namespace blockshift::picture {

namespace {

platform::DacPalette gameDac() {
    platform::DacPalette dac{};
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 0; k < 3; ++k) dac[i * 3 + k] = data::gamePalette[i][k];
    return dac;
}

std::string name(const std::filesystem::path& p) { return p.string(); }

// Writes next to the target and renames over it, so a failed run never leaves half a file.
std::string writeWhole(const std::filesystem::path& file, const std::uint8_t* bytes,
                       std::size_t count) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return name(file) + ": cannot write";
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return name(file) + ": cannot write";
    }
    return {};
}

} // namespace

std::string planarToPng(const std::filesystem::path& planar, const std::filesystem::path& png) {
    std::ifstream in(planar, std::ios::binary);
    if (!in) return name(planar) + ": cannot open";
    std::vector<char> bytes(kFileBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return name(planar) + ": cannot read";
    const auto got = static_cast<std::size_t>(in.gcount());
    // The game reads only the first 40000 bytes of a longer file; a shorter one is no picture.
    if (got < kFileBytes)
        return name(planar) + ": " + std::to_string(got) + " bytes, a picture file has 40000";
    PlanarFile file{};
    std::copy_n(bytes.begin(), kFileBytes, reinterpret_cast<char*>(file.data()));
    const Pixels pixels = decodePlanar(file);
    return platform::writeIndexedPng(png, pixels.data(), 320, 200, gameDac());
}

std::string pngToPlanar(const std::filesystem::path& png, const std::filesystem::path& planar) {
    platform::IndexedImage image;
    if (std::string e = platform::readIndexedPng(png, image); !e.empty()) return e;
    if (image.width != 320 || image.height != 200)
        return name(png) + ": " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " pixels, a picture is 320 x 200";
    Pixels pixels{};
    std::copy_n(image.pixels.begin(), kPixels, pixels.begin());
    std::size_t bad = 0;
    const auto file = encodePlanar(pixels, &bad);
    if (!file)
        return name(png) + ": colour " + std::to_string(pixels[bad]) + " at (" +
               std::to_string(bad % 320) + ", " + std::to_string(bad / 320) +
               "), a picture uses colours 0 to 31 only";
    return writeWhole(planar, file->data(), file->size());
}

} // namespace blockshift::picture

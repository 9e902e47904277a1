/*
 * Moves indexed frames and pictures between memory and PNG files: the codec turns bytes into
 * samples and back, while the native file layer does the disk work. Both indexed writers go
 * through encode, which turns DAC levels into 8-bit ones, and hand the finished bytes to the file
 * layer in one piece. Both readers start with readPng, which checks size and header, so a file of
 * the wrong colour type is refused before its pixels are inflated. Errors travel as strings, empty
 * on success.
 */
#include "hosts/common/png_io.hpp"

#include <cstdio>
#include <cstring>

#include "hosts/common/native_files.hpp"
#include "hosts/common/png_codec.hpp"

namespace blockshift::platform {

namespace {

// Bounds each side both when writing a picture and when reading. The byte limit below follows from
// it: 8 bytes a pixel and one filter byte a row give 4096 * 32769, and the extra 1048576 makes
// 135270400.
constexpr std::uint32_t kMaxSide = 4096;
// A PNG of the largest size, at 16-bit colour with alpha and stored uncompressed, with room
// for its chunks.
constexpr std::size_t kMaxFileBytes = std::size_t{kMaxSide} * (kMaxSide * 8 + 1) + (1u << 20);

std::vector<std::uint8_t> encode(const std::uint8_t* indices, std::uint32_t width,
                                 std::uint32_t height, const DacPalette& dac, int transparent) {
    std::uint8_t rgb[768];
    for (std::size_t i = 0; i < 768; ++i) rgb[i] = dacLevelTo8Bit(dac[i]);
    // The alpha of entries 0 to `transparent`: only the last is clear.
    std::uint8_t alpha[256];
    std::memset(alpha, 255, sizeof alpha);
    if (transparent >= 0) alpha[transparent] = 0;
    // The count includes the clear entry: `transparent` 5 passes six values, five of 255 and a 0,
    // while -1 passes none and so leaves out the tRNS chunk.
    return png::encodeIndexed(indices, width, height, rgb, 256, alpha, transparent + 1);
}

// The file's bytes and its header, or the reason it has none.
std::string readPng(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                    png::Header& header) {
    if (std::string e = native::readFile(file, kMaxFileBytes, bytes); !e.empty()) return e;
    if (std::string e = png::readHeader(bytes, kMaxSide, header); !e.empty())
        return file.string() + ": " + e;
    return {};
}

// A grey or low-depth sample at 16 bits: bit replication, so the top level stays the top.
std::uint16_t widen(std::uint16_t sample, int depth) {
    // Each factor repeats the bit pattern across 16 bits: 2-bit level 2 becomes 0xAAAA, and 8-bit
    // 0x80 becomes 0x8080. 16-bit samples pass through unchanged.
    switch (depth) {
    case 1: return sample ? 0xFFFF : 0;
    case 2: return static_cast<std::uint16_t>(sample * 0x5555);
    case 4: return static_cast<std::uint16_t>(sample * 0x1111);
    case 8: return static_cast<std::uint16_t>(sample * 257);
    default: return sample;
    }
}

} // namespace

DacPalette IndexedImage::dacPalette() const {
    DacPalette dac{};
    for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = pngLevelToDac(palette[i]);
    return dac;
}

std::string writeIndexedPng(const std::filesystem::path& file, const std::uint8_t* indices,
                            std::uint32_t width, std::uint32_t height, const DacPalette& dac,
                            int transparent) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return "image size out of range";
    // encode indexes a 256-byte alpha table with this value, so the upper bound has to be checked
    // before the call.
    if (transparent > 255) return "no palette entry " + std::to_string(transparent);
    const std::vector<std::uint8_t> bytes = encode(indices, width, height, dac, transparent);
    if (bytes.empty()) return file.string() + ": out of memory";
    return native::replaceFile(file, bytes);
}

std::string writeNewIndexedPng(const std::filesystem::path& file, const FrameBuffer& frame,
                               const DacPalette& dac, bool* taken) {
    // Cleared first, so that running out of memory is not mistaken for a name already in use.
    if (taken) *taken = false;
    const std::vector<std::uint8_t> bytes = encode(frame.data(), kScreenWidth, kScreenHeight, dac, -1);
    if (bytes.empty()) return file.string() + ": out of memory";
    return native::writeNewFile(file, bytes, taken);
}

std::string writeRawFrame(const std::filesystem::path& file, const FrameBuffer& frame) {
    return native::replaceFile(file, frame);
}

std::string readIndexedPng(const std::filesystem::path& file, IndexedImage& image, bool* colour) {
    // Reset before anything can fail; the picture is built in `result` and moved over only at the
    // end, so each error return leaves `image` empty.
    image = IndexedImage{};
    if (colour) *colour = false;
    std::vector<std::uint8_t> bytes;
    png::Header header;
    if (std::string e = readPng(file, bytes, header); !e.empty()) return e;
    if (header.colourType != png::kIndexed) {
        // Set only once a valid header has been read, so a missing or damaged file leaves it
        // false.
        if (colour) *colour = true;
        return file.string() + ": not an indexed-colour PNG (colour type " +
               std::to_string(header.colourType) + ")";
    }
    png::Decoded decoded;
    if (std::string e = png::decode(bytes, kMaxSide, decoded); !e.empty())
        return file.string() + ": " + e;
    IndexedImage result;
    result.width = decoded.width;
    result.height = decoded.height;
    // Three bytes an entry: a 48-byte palette is 16 entries, and the rest of the 768 bytes stay 0.
    const std::size_t entries = decoded.palette.size() / 3;
    result.paletteEntries = static_cast<std::uint16_t>(entries);
    std::copy(decoded.palette.begin(), decoded.palette.end(), result.palette.begin());
    result.pixels.resize(decoded.samples.size());
    for (std::size_t i = 0; i < decoded.samples.size(); ++i) {
        const std::uint16_t index = decoded.samples[i];
        // The bit depth can allow more indices than the palette has: at 4 bits with 10 entries,
        // index 12 is refused.
        if (index >= entries)
            return file.string() + ": pixel index " + std::to_string(index) +
                   " outside the palette of " + std::to_string(entries) + " entries";
        result.pixels[i] = static_cast<std::uint8_t>(index);
    }
    image = std::move(result);
    return {};
}

std::string readColourPng(const std::filesystem::path& file, ColourImage& image) {
    image = ColourImage{};
    std::vector<std::uint8_t> bytes;
    png::Header header;
    if (std::string e = readPng(file, bytes, header); !e.empty()) return e;
    if (header.colourType == png::kIndexed) return file.string() + ": an indexed-colour PNG";
    png::Decoded decoded;
    if (std::string e = png::decode(bytes, kMaxSide, decoded); !e.empty())
        return file.string() + ": " + e;

    // Every grey or colour type as red, green, blue, alpha: a transparent colour (tRNS) to
    // clear alpha, opaque where the file has no alpha.
    const int channels = decoded.channels();
    const bool grey = decoded.colourType == png::kGrey || decoded.colourType == png::kGreyAlpha;
    // Bit 4 is set in just the two types with alpha, 4 and 6.
    const bool hasAlpha = (decoded.colourType & 4) != 0;
    const std::vector<std::uint8_t>& trns = decoded.transparency;
    // tRNS holds one 16-bit value for each colour channel, high byte first; a chunk of another
    // size is ignored and the picture stays opaque.
    const bool keyed = !hasAlpha && trns.size() == (grey ? 2u : 6u);
    std::uint16_t key[3] = {};
    for (int c = 0; keyed && c < (grey ? 1 : 3); ++c)
        key[c] = static_cast<std::uint16_t>(trns[2 * c] << 8 | trns[2 * c + 1]);
    ColourImage result;
    result.width = decoded.width;
    result.height = decoded.height;
    result.pixels.resize(std::size_t{decoded.width} * decoded.height);
    const std::uint16_t* at = decoded.samples.data();
    for (auto& pixel : result.pixels) {
        const int colours = grey ? 1 : 3;
        bool clear = keyed;
        // Compared before widening, because the key is at the file's own bit depth. All colour
        // channels must match for the pixel to be clear.
        for (int c = 0; c < colours; ++c) clear = clear && at[c] == key[c];
        for (int c = 0; c < 3; ++c) pixel[c] = widen(at[grey ? 0 : c], decoded.depth);
        // Alpha is the last channel, sample 1 for grey and 3 for colour.
        pixel[3] = hasAlpha ? widen(at[channels - 1], decoded.depth) : clear ? 0 : 0xFFFF;
        at += channels;
    }
    image = std::move(result);
    return {};
}

} // namespace blockshift::platform

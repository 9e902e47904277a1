#pragma once
// PNG in memory, over zlib: the chunks and their CRCs, the scanline filters and Adam7
// interlacing, for every colour type and bit depth the format has. Bytes in, bytes out: the
// files are read and written by each platform's own safe file layer.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace blockshift::platform::png {

// The colour types of the IHDR chunk.
constexpr int kGrey = 0, kColour = 2, kIndexed = 3, kGreyAlpha = 4, kColourAlpha = 6;

// The image as the file holds it, unpacked: one sample for each channel of each pixel (1 for
// grey and indexed, 2 for grey with alpha, 3 for colour, 4 for colour with alpha), at the
// file's bit depth (a 2-bit grey level stays 0 to 3), rows de-interlaced.
struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
    std::vector<std::uint8_t> palette; // red, green, blue of each PLTE entry
    std::vector<std::uint8_t> transparency; // the tRNS chunk's bytes as they are
    std::vector<std::uint16_t> samples;

    int channels() const;
};

// The stages of decode, for callers that refuse a colour type before paying for its pixels.
struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0;
};

// True when `bytes` starts with the PNG signature.
bool hasSignature(std::span<const std::uint8_t> bytes);

// Reads the file's header: "" or a one-line reason (not a PNG, no IHDR, a size of 0 or beyond
// `maxSide`, a depth the colour type does not have, an unknown compression, filter or
// interlace method).
std::string readHeader(std::span<const std::uint8_t> bytes, std::uint32_t maxSide, Header& header);

// Reads the whole file: "" or a one-line reason ("the file ends early", a CRC error in a
// critical chunk, a chunk out of order, data that does not inflate or ends early, an unknown
// filter). An ancillary chunk with a bad CRC is skipped, as are ancillary chunks not needed.
std::string decode(std::span<const std::uint8_t> bytes, std::uint32_t maxSide, Decoded& image);

// An 8-bit indexed PNG of `indices` (width * height, row by row): PLTE with `entries` colours
// from `rgb` (3 bytes each), tRNS with `alphaEntries` values from `alpha` when that is above 0,
// the rows unfiltered and deflated at zlib's default level in IDAT chunks of 8192 bytes. No
// time, no text: the same image gives the same bytes. Empty when zlib had no memory.
std::vector<std::uint8_t> encodeIndexed(const std::uint8_t* indices, std::uint32_t width,
                                        std::uint32_t height, const std::uint8_t* rgb, int entries,
                                        const std::uint8_t* alpha, int alphaEntries);

} // namespace blockshift::platform::png

// PNG files of any length and content through the codec, as the picture tool's from-png meets
// them: a file is refused with a reason and no pixels, or read into exactly the samples its
// header promises, each within its bit depth; an indexed picture read whole writes and reads
// back to the same indices. Each input is read as it is and again with every chunk's CRC made
// right, so that mutations reach past the CRC check into the chunks, zlib and the filters.
// Input: the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

#include "hosts/common/png_codec.hpp"

namespace {

using namespace blockshift::platform;

// Smaller than the programs' 4096, so that a header's promise costs the fuzzer little time.
constexpr std::uint32_t kMaxSide = 512;

void check(bool ok) {
    if (!ok) std::abort();
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The file with the CRC of every whole chunk after the signature recomputed.
std::vector<std::uint8_t> withGoodCrcs(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> out(file.begin(), file.end());
    for (std::size_t at = 8; at + 12 <= out.size();) {
        const std::uint32_t length = be32(&out[at]);
        if (length > out.size() - at - 12) break;
        const std::uint32_t crc =
            static_cast<std::uint32_t>(crc32(0, &out[at + 4], static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i)
            out[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += std::size_t{length} + 12;
    }
    return out;
}

void readOne(std::span<const std::uint8_t> file) {
    png::Decoded image;
    const std::string error = png::decode(file, kMaxSide, image);
    png::Header header;
    const std::string headerError = png::readHeader(file, kMaxSide, header);
    if (!error.empty()) {
        check(image.samples.empty() && image.width == 0);
        check(error.find('\n') == std::string::npos);
        return;
    }
    check(headerError.empty());
    check(header.width == image.width && header.height == image.height);
    check(image.width >= 1 && image.width <= kMaxSide && image.height >= 1 &&
          image.height <= kMaxSide);
    check(image.samples.size() == std::size_t{image.width} * image.height * image.channels());
    const unsigned limit = image.depth == 16 ? 65536u : 1u << image.depth;
    for (const std::uint16_t s : image.samples) check(s < limit);
    check(image.palette.size() % 3 == 0 && image.palette.size() <= 768);

    if (image.colourType == png::kIndexed && image.depth == 8) {
        std::vector<std::uint8_t> indices(image.samples.begin(), image.samples.end());
        std::uint8_t rgb[768] = {};
        std::copy(image.palette.begin(), image.palette.end(), rgb);
        const std::vector<std::uint8_t> again =
            png::encodeIndexed(indices.data(), image.width, image.height, rgb, 256, nullptr, 0);
        png::Decoded back;
        check(png::decode(again, kMaxSide, back).empty());
        check(back.samples == image.samples);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    readOne(file);
    readOne(withGoodCrcs(file));
    return 0;
}

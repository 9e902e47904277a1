/*
 * Builds the bytes of a Windows icon file in memory. Each size is drawn and encoded as a complete
 * image first, because the directory at the front has to give every image's length and position.
 * The header, the directory and the images then follow in that order, with numbers stored low byte
 * first.
 */
#include "ico.hpp"

#include "icon.hpp"
#include "pc/frame.hpp"
#include "pc/game_dac.hpp"

namespace blockshift::art {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One image: a BITMAPINFOHEADER of twice the height (the colours, then the mask), the
// colours bottom-up as B, G, R, A, then the mask's rows, each padded to 4 bytes.
std::vector<std::uint8_t> image(int size) {
    constexpr platform::DacPalette dac = platform::gameDac();
    const std::vector<std::uint8_t> pixels = drawIcon(size);
    std::vector<std::uint8_t> out;
    put32(out, 40);
    put32(out, std::uint32_t(size));
    put32(out, std::uint32_t(size * 2));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // BI_RGB
    // A mask row takes one bit a pixel, rounded up to whole 32-bit words: 4 bytes at size 16, 8 at
    // size 48.
    const std::size_t maskRow = ((std::size_t(size) + 31) / 32) * 4;
    put32(out, std::uint32_t(std::size_t(size) * size * 4 + maskRow * size));
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t p = pixels[std::size_t(y) * size + x];
            // The clear index is a marker, not a colour, so it becomes four zero bytes, alpha
            // included, before the palette is consulted.
            if (p == kIconClear) {
                put32(out, 0);
                continue;
            }
            for (const int k : {2, 1, 0}) out.push_back(platform::dacLevelTo8Bit(dac[3 * p + k]));
            out.push_back(0xFF);
        }
    // A set bit means transparent, the leftmost pixel in the highest bit: x = 10 sets 0x20 in byte
    // 1.
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
            if (pixels[std::size_t(y) * size + x] == kIconClear)
                row[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeIco() {
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : kIconSizes) images.push_back(image(size));
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, unsigned(images.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry: at 118 for seven sizes.
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    std::size_t i = 0;
    for (const int size : kIconSizes) {
        out.push_back(std::uint8_t(size >= 256 ? 0 : size)); // 0 is 256
        out.push_back(std::uint8_t(size >= 256 ? 0 : size));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, std::uint32_t(images[i].size()));
        put32(out, offset);
        offset += std::uint32_t(images[i].size());
        ++i;
    }
    // Must keep the directory's order, since its offsets were summed that way.
    for (const auto& img : images) out.insert(out.end(), img.begin(), img.end());
    return out;
}

} // namespace blockshift::art

// The PNG codec against libpng, the format's reference library: our writer gives libpng's bytes
// (so captures and screenshots stay what they were), and our reader takes what libpng writes
// with every filter, interlaced or not, at every depth.
#include "hosts/common/png_codec.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace blockshift::platform {
namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

struct LibpngImage {
    int width = 0, height = 0, depth = 8, type = PNG_COLOR_TYPE_PALETTE;
    std::vector<std::uint8_t> rows; // every row as PNG stores it, packed
    std::vector<std::uint8_t> rgb;  // PLTE
    std::vector<std::uint8_t> alpha; // tRNS of a palette
    const png_color_16* key = nullptr; // tRNS of a grey or colour image
    int filters = -1;                 // libpng's default choice
    bool interlaced = false;
};

// What libpng writes for `image`, with its defaults but for what the image says.
std::vector<std::uint8_t> libpngWrite(const LibpngImage& image) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, image.width, image.height, image.depth, image.type,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.rgb.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(image.rgb.data()),
                     static_cast<int>(image.rgb.size() / 3));
    if (!image.alpha.empty())
        png_set_tRNS(png, info, image.alpha.data(), static_cast<int>(image.alpha.size()),
                     nullptr);
    if (image.key) png_set_tRNS(png, info, nullptr, 0, image.key);
    if (image.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, image.filters);
    png_write_info(png, info);
    const std::size_t stride = image.rows.size() / image.height;
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.rows.data() + y * stride);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Pixels that no filter predicts well, so libpng's choice among them varies from row to row.
std::vector<std::uint8_t> noise(std::size_t count, unsigned seed) {
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

TEST(PngCodec, WritesTheBytesLibpngWrites) {
    // Sizes on both sides of the small-window choice (16 kB) and of one IDAT chunk (8 kB
    // compressed), pictures that compress well and badly, with and without a clear entry.
    const struct {
        std::uint32_t width, height;
        bool noisy;
        int transparent;
    } cases[] = {{1, 1, false, -1}, {3, 2, true, 0},    {100, 60, true, -1},
                 {127, 129, true, 7}, {320, 200, false, -1}, {320, 200, true, 255},
                 {512, 512, true, -1}};
    const std::vector<std::uint8_t> rgb = noise(768, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::vector<std::uint8_t> pixels = noise(std::size_t{c.width} * c.height, c.width);
        if (!c.noisy)
            for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i / 97 % 5);
        std::vector<std::uint8_t> alpha(c.transparent + 1, 255);
        if (c.transparent >= 0) alpha[c.transparent] = 0;
        LibpngImage reference;
        reference.width = int(c.width);
        reference.height = int(c.height);
        reference.rows = pixels;
        reference.rgb = rgb;
        reference.alpha = alpha;
        EXPECT_EQ(png::encodeIndexed(pixels.data(), c.width, c.height, rgb.data(), 256,
                                     alpha.data(), c.transparent + 1),
                  libpngWrite(reference));
    }
}

TEST(PngCodec, ReadsEveryFilterDepthAndInterlace) {
    // Colour at 8 and 16 bits and grey at 4 (packed, a pixel under a byte): each filter alone,
    // libpng's mix of all five, in rows and in Adam7's passes, on sizes the passes leave empty.
    const struct {
        int width, height, depth, type;
    } images[] = {{13, 11, 8, PNG_COLOR_TYPE_RGB},
                  {5, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA},
                  {9, 7, 4, PNG_COLOR_TYPE_GRAY},
                  {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA},
                  {2, 9, 2, PNG_COLOR_TYPE_PALETTE}};
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                           PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    for (const auto& i : images) {
        const int channels = i.type == PNG_COLOR_TYPE_RGB         ? 3
                             : i.type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                             : i.type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
        const std::size_t stride = (std::size_t(i.width) * channels * i.depth + 7) / 8;
        const std::vector<std::uint8_t> rows = noise(stride * i.height, unsigned(i.width));
        // The samples the rows hold, row by row, most significant bits first.
        std::vector<std::uint16_t> expected;
        for (int y = 0; y < i.height; ++y)
            for (std::size_t s = 0; s < std::size_t(i.width) * channels; ++s) {
                const std::uint8_t* row = rows.data() + y * stride;
                const std::size_t bit = s * i.depth;
                expected.push_back(i.depth == 16
                                       ? std::uint16_t(row[bit / 8] << 8 | row[bit / 8 + 1])
                                       : std::uint16_t(row[bit / 8] >> (8 - i.depth - bit % 8) &
                                                       ((1 << i.depth) - 1)));
            }
        for (const int f : filters) {
            for (const bool interlaced : {false, true}) {
                SCOPED_TRACE(std::to_string(i.width) + " x " + std::to_string(i.height) +
                             " type " + std::to_string(i.type) + " filters " +
                             std::to_string(f) + (interlaced ? " interlaced" : ""));
                LibpngImage image;
                image.width = i.width;
                image.height = i.height;
                image.depth = i.depth;
                image.type = i.type;
                image.rows = rows;
                if (i.type == PNG_COLOR_TYPE_PALETTE) image.rgb = noise(12, 3);
                image.filters = f;
                image.interlaced = interlaced;
                png::Decoded decoded;
                ASSERT_EQ(png::decode(libpngWrite(image), 4096, decoded), "");
                EXPECT_EQ(decoded.width, std::uint32_t(i.width));
                EXPECT_EQ(decoded.depth, i.depth);
                EXPECT_EQ(decoded.colourType, i.type);
                if (i.type != PNG_COLOR_TYPE_PALETTE) EXPECT_EQ(decoded.samples, expected);
                else EXPECT_EQ(decoded.palette, image.rgb);
            }
        }
    }
}

// A well-formed file's chunks: where each starts, for damaging one.
std::size_t chunkAt(const std::vector<std::uint8_t>& file, const char* type) {
    for (std::size_t at = 8; at + 8 <= file.size();) {
        if (std::memcmp(&file[at + 4], type, 4) == 0) return at;
        at += 12 + (std::size_t(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 |
                    file[at + 3]);
    }
    return file.size();
}

TEST(PngCodec, DamageIsRefusedWhereItMattersOnly) {
    const std::vector<std::uint8_t> pixels = noise(40 * 30, 5), rgb = noise(768, 9);
    const std::vector<std::uint8_t> good =
        png::encodeIndexed(pixels.data(), 40, 30, rgb.data(), 256, nullptr, 0);
    // An ancillary chunk (tEXt) before IEND, once whole and once with a bad CRC.
    auto withText = [&](bool badCrc) {
        std::vector<std::uint8_t> file = good;
        const std::uint8_t text[] = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 0, 0, 0, 0};
        file.insert(file.begin() + chunkAt(file, "IEND"), text, text + sizeof text);
        if (!badCrc) {
            const std::size_t at = chunkAt(file, "tEXt");
            const std::uint32_t crc = std::uint32_t(crc32(0, &file[at + 4], 7));
            for (int i = 0; i < 4; ++i) file[at + 11 + i] = std::uint8_t(crc >> (24 - 8 * i));
        }
        return file;
    };
    // A chunk's byte at `offset` with `flip` bits flipped and then `set` bits set, its CRC made
    // right again when `recheck`.
    auto changed = [&](const char* type, std::size_t offset, std::uint8_t flip, std::uint8_t set,
                       bool recheck) {
        std::vector<std::uint8_t> file = good;
        const std::size_t at = chunkAt(file, type);
        file[at + offset] = std::uint8_t((file[at + offset] ^ flip) | set);
        if (recheck) {
            const std::size_t length =
                std::size_t(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
            const std::uint32_t crc = std::uint32_t(crc32(0, &file[at + 4], uInt(length + 4)));
            for (int i = 0; i < 4; ++i)
                file[at + 8 + length + i] = std::uint8_t(crc >> (24 - 8 * i));
        }
        return file;
    };
    // The rows replaced by `raw` (filter bytes and all), deflated into one IDAT.
    auto withRows = [&](std::vector<std::uint8_t> raw) {
        std::vector<std::uint8_t> file(good.begin(), good.begin() + chunkAt(good, "IDAT"));
        uLongf size = compressBound(uLong(raw.size()));
        std::vector<std::uint8_t> chunk(8 + size + 4);
        compress(chunk.data() + 8, &size, raw.data(), uLong(raw.size()));
        chunk.resize(8 + size + 4);
        for (int i = 0; i < 4; ++i) chunk[i] = std::uint8_t(size >> (24 - 8 * i));
        std::memcpy(&chunk[4], "IDAT", 4);
        const std::uint32_t crc = std::uint32_t(crc32(0, &chunk[4], uInt(size + 4)));
        for (int i = 0; i < 4; ++i) chunk[8 + size + i] = std::uint8_t(crc >> (24 - 8 * i));
        file.insert(file.end(), chunk.begin(), chunk.end());
        file.insert(file.end(), good.end() - 12, good.end());
        return file;
    };
    std::vector<std::uint8_t> rows;
    for (std::size_t y = 0; y < 30; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), pixels.begin() + y * 40, pixels.begin() + y * 40 + 40);
    }
    std::vector<std::uint8_t> badFilter = rows, shortRows = rows;
    badFilter[41 * 29] = 5;
    shortRows.resize(rows.size() - 1);
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* reason; // nullptr: read as the good file
    } cases[] = {
        {"as written", good, nullptr},
        {"an ancillary chunk", withText(false), nullptr},
        {"an ancillary chunk with a bad CRC", withText(true), nullptr},
        {"rows deflated otherwise", withRows(rows), nullptr},
        {"a bad CRC in IDAT", changed("IDAT", 20, 1, 0, false), "IDAT: CRC error"},
        {"a bad CRC in PLTE", changed("PLTE", 9, 1, 0, false), "PLTE: CRC error"},
        {"no IEND", std::vector<std::uint8_t>(good.begin(), good.end() - 12), "ends early"},
        {"a chunk longer than the file", changed("IDAT", 1, 0x40, 0, false), "ends early"},
        {"an unknown critical chunk", changed("IEND", 5, 0x20, 0, true), "unknown critical chunk"},
        {"a deflate block of the reserved type", changed("IDAT", 8 + 2, 0, 0x06, true),
         "does not inflate"},
        {"a filter type of 5", withRows(badFilter), "unknown filter type 5"},
        {"a row short", withRows(shortRows), "the image data ends early"},
    };
    for (const auto& c : cases) {
        png::Decoded decoded;
        const std::string error = png::decode(c.file, 4096, decoded);
        if (!c.reason) {
            EXPECT_EQ(error, "") << c.what;
            std::vector<std::uint8_t> indices(decoded.samples.begin(), decoded.samples.end());
            EXPECT_EQ(indices, pixels) << c.what;
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
            EXPECT_TRUE(decoded.samples.empty()) << c.what;
        }
    }
}

} // namespace
} // namespace blockshift::platform

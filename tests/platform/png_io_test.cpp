/*
 * Checks that indexed pictures keep their pixels and palette through writeIndexedPng and
 * readIndexedPng, and that the reader turns down everything else with a reason. Both functions
 * return an error text, empty on success. In memory a palette holds DAC levels from 0 to 63, in
 * the file 0 to 255, so an exact round trip rests on the two level conversions tested first. Files
 * of other kinds come from writeRawPng or from plain bytes, and each test that touches files works
 * in a TempDir of its own.
 */
#include "platform/headless/png_io.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "temp_dir.hpp"

namespace blockshift::platform {
namespace {

using testing::TempDir;

// Levels scale by 255 / 63, rounded: 16 gives 64.8, so 65. A plain shift by two would give 64, and
// would take 63 only to 252 instead of full brightness.
TEST(DacLevels, MapOntoTheFullEightBitRangeAndBack) {
    struct Case {
        std::uint8_t dac, png;
    } cases[] = {{0, 0}, {1, 4}, {16, 65}, {32, 130}, {62, 251}, {63, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(dacToPngLevel(c.dac), c.png) << int(c.dac);
        EXPECT_EQ(pngLevelToDac(c.png), c.dac) << int(c.dac);
    }
    // All 64 levels must come back unchanged, or each save and load would shift colours.
    for (int v = 0; v < 64; ++v)
        EXPECT_EQ(pngLevelToDac(dacToPngLevel(static_cast<std::uint8_t>(v))), v);
}

// Gives each entry three levels that mostly differ, all within 0 to 63, so that swapped channels
// show: entry 5 is (5, 35, 58).
DacPalette rampPalette() {
    DacPalette dac{};
    for (int i = 0; i < 256; ++i) {
        dac[3 * i] = static_cast<std::uint8_t>(i % 64);
        dac[3 * i + 1] = static_cast<std::uint8_t>((i * 7) % 64);
        dac[3 * i + 2] = static_cast<std::uint8_t>(63 - i % 64);
    }
    return dac;
}

TEST(IndexedPng, ScreenRoundTripKeepsEveryIndexAndDacLevel) {
    TempDir dir;
    FrameBuffer frame;
    // 31 is odd, so each row runs through all 256 indices. The row number is added so that a
    // shifted or repeated row shows.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>((i * 31 + i / 320) & 0xFF);
    const DacPalette dac = rampPalette();
    ASSERT_EQ(writeIndexedPng(dir / "screen.png", frame, dac), "");

    IndexedImage image;
    ASSERT_EQ(readIndexedPng(dir / "screen.png", image), "");
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(image.paletteEntries, 256);
    ASSERT_EQ(image.pixels.size(), frame.size());
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), image.pixels.begin()));
    // image.palette holds the file's 8-bit levels; dacPalette() takes them back to 0 to 63.
    EXPECT_EQ(image.dacPalette(), dac);
    EXPECT_EQ(image.palette[3 * 63], 255); // entry 63 has red 63
}

TEST(IndexedPng, OtherSizesRoundTrip) {
    TempDir dir;
    // Width and height differ, so mixing them up would show.
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6}; // 3 x 2
    ASSERT_EQ(writeIndexedPng(dir / "small.png", pixels.data(), 3, 2, rampPalette()), "");
    IndexedImage image;
    ASSERT_EQ(readIndexedPng(dir / "small.png", image), "");
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.pixels, pixels);
}

TEST(IndexedPng, WriteFailureIsReportedAndLeavesNoFile) {
    TempDir dir;
    FrameBuffer frame{};
    // The first write fails on a folder that does not exist, the second on a width of 0. The
    // folder listing then has to be empty, which rules out a temporary file as well as a partial
    // picture.
    EXPECT_NE(writeIndexedPng(dir / "missing" / "x.png", frame, DacPalette{}), "");
    EXPECT_NE(writeIndexedPng(dir / "empty.png", frame.data(), 0, 10, DacPalette{}), "");
    EXPECT_TRUE(dir.entries().empty());
}

// Writes a PNG with libpng's own API, so that the reader meets files it did not write.
void writeRawPng(const std::filesystem::path& file, int width, int height, int depth,
                 int colourType, int paletteEntries, const std::vector<std::uint8_t>& rowBytes,
                 bool interlaced = false) {
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    // A fatal assertion returns only from the function it stands in, so the calling test carries
    // on after it.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), 8};
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, colours.data(), paletteEntries);
        // Turns off libpng's own index check, so that a file with an index beyond its palette can
        // be written.
        png_set_check_for_invalid_index(png, 0);
    }
    png_write_info(png, info);
    // Bytes per row, not pixels: four pixels at 4 bits take 2 bytes. The height must not be 0, and
    // rowBytes must hold equal rows.
    const std::size_t stride = rowBytes.size() / height;
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rowBytes.data() + y * stride);
    // Does all the Adam7 passes itself, so the rows are given whole even for an interlaced file.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // libpng does not close a file handed to png_init_io.
    std::fclose(f);
}

TEST(IndexedPng, ReadsLowBitDepthsAndInterlacedFiles) {
    TempDir dir;
    // 4 x 2 pixels at 4 bits: indices 1 2 3 4 / 5 6 7 8.
    writeRawPng(dir / "four.png", 4, 2, 4, PNG_COLOR_TYPE_PALETTE, 16, {0x12, 0x34, 0x56, 0x78});
    IndexedImage image;
    ASSERT_EQ(readIndexedPng(dir / "four.png", image), "");
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(image.paletteEntries, 16);
    // Entry 5 was written as (5, 250, 8). No DAC level maps to 250, so the reader must keep the
    // file's levels as they are.
    EXPECT_EQ(image.palette[3 * 5], 5);
    EXPECT_EQ(image.palette[3 * 5 + 1], 250);

    std::vector<std::uint8_t> big(16 * 16);
    // Each pixel has a value of its own, so one put in the wrong place by an interlace pass is
    // noticed.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
    writeRawPng(dir / "adam7.png", 16, 16, 8, PNG_COLOR_TYPE_PALETTE, 256, big, true);
    ASSERT_EQ(readIndexedPng(dir / "adam7.png", image), "");
    EXPECT_EQ(image.pixels, big);
}

TEST(IndexedPng, RejectsWhatIsNotAnIndexedPicture) {
    TempDir dir;
    writeRawPng(dir / "rgb.png", 2, 1, 8, PNG_COLOR_TYPE_RGB, 0, {1, 2, 3, 4, 5, 6});
    writeRawPng(dir / "gray.png", 2, 1, 8, PNG_COLOR_TYPE_GRAY, 0, {1, 2});
    // Four entries allow indices 0 to 3: the first pixel is the last valid one, the second is
    // outside.
    writeRawPng(dir / "index.png", 2, 1, 8, PNG_COLOR_TYPE_PALETTE, 4, {3, 9});
    dir.write("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    dir.write("empty.png", {});
    {
        FrameBuffer frame{};
        ASSERT_EQ(writeIndexedPng(dir / "whole.png", frame, DacPalette{}), "");
        std::vector<std::uint8_t> bytes = dir.read("whole.png");
        // Half the file still holds the signature and header, so it is recognised as a PNG and
        // fails only later.
        bytes.resize(bytes.size() / 2);
        dir.write("cut.png", bytes);
    }
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"rgb.png", "not an indexed-colour PNG"},
        {"gray.png", "not an indexed-colour PNG"},
        {"index.png", "outside the palette"},
        {"text.png", "not a PNG file"},
        {"empty.png", "not a PNG file"},
        {"cut.png", "ends early"},
        {"absent.png", "absent.png"},
    };
    for (const Case& c : cases) {
        IndexedImage image;
        // A stale width, to prove that a failed read resets the image.
        image.width = 7;
        const std::string error = readIndexedPng(dir / c.file, image);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
        EXPECT_EQ(image.width, 0u) << c.file;
        EXPECT_TRUE(image.pixels.empty()) << c.file;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.file;
    }
}

TEST(IndexedPng, RejectsPicturesLargerThanTheLimit) {
    TempDir dir;
    // 5000 pixels are far fewer than the 64000 of a screen, which reads well, so it is the width
    // that must be refused.
    std::vector<std::uint8_t> row(5000, 0);
    writeRawPng(dir / "wide.png", 5000, 1, 8, PNG_COLOR_TYPE_PALETTE, 2, row);
    IndexedImage image;
    EXPECT_NE(readIndexedPng(dir / "wide.png", image), "");
    EXPECT_TRUE(image.pixels.empty());
}

} // namespace
} // namespace blockshift::platform

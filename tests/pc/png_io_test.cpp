/*
 * Sends pictures through real files in a temporary folder made afresh for each test that needs
 * one, and checks what comes back. Palettes go in as DAC levels of 0 to 63, are stored as 8-bit
 * levels and are compared after the way back, so the level mapping is tested first by itself.
 * Pictures of other kinds (packed, interlaced, grey, colour, with a bad index) come from
 * writeRawPng, and broken ones are plain bytes or a good file cut short. The read and write calls
 * return an empty string on success and the reason otherwise, so a failed comparison with ""
 * prints that reason.
 */
#include "hosts/common/png_io.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "raw_png.hpp"
#include "temp_dir.hpp"

namespace blockshift::platform {
namespace {

using testing::TempDir;
using testing::writeRawPng;

// The pairs fit v * 4 + v / 16, which reaches both ends of the range: 16 gives 64 + 1 = 65, and 63
// gives 252 + 3 = 255 where a plain shift would stop at 252.
TEST(DacLevels, MapOntoTheFullEightBitRangeAndBack) {
    struct Case {
        std::uint8_t dac, png;
    } cases[] = {{0, 0}, {1, 4}, {16, 65}, {32, 130}, {62, 251}, {63, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(dacLevelTo8Bit(c.dac), c.png) << int(c.dac);
        EXPECT_EQ(pngLevelToDac(c.png), c.dac) << int(c.dac);
    }
    // The table pins exact values at a few levels; this loop shows that no level is lost or merged
    // with a neighbour on the way back.
    for (int v = 0; v < 64; ++v)
        EXPECT_EQ(pngLevelToDac(dacLevelTo8Bit(static_cast<std::uint8_t>(v))), v);
}

// Every level stays within the DAC's 0 to 63, and the three channels differ in most entries, so
// swapped channels show: entry 65 is 1, 7, 62. The colours repeat after 64 entries, so a palette
// comparison can't tell entry 1 from entry 65; the pixel comparisons must catch a wrong index.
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
    // 31 is odd, so the first 256 pixels of a row hold every index once. Each row starts 193
    // further on than the one above (320 * 31 + 1, modulo 256), so shifted or exchanged rows don't
    // compare equal.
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
    EXPECT_EQ(image.dacPalette(), dac);
    // `palette` holds the file's 8-bit levels, while dacPalette() above gives them as DAC levels.
    EXPECT_EQ(image.palette[3 * 63], 255); // entry 63 has red 63
}

TEST(IndexedPng, OtherSizesRoundTrip) {
    TempDir dir;
    // Width and height differ, so exchanging them fails, and the odd width would show any padding
    // left at a row's end.
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6}; // 3 x 2
    ASSERT_EQ(writeIndexedPng(dir / "small.png", pixels.data(), 3, 2, rampPalette()), "");
    IndexedImage image;
    ASSERT_EQ(readIndexedPng(dir / "small.png", image), "");
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.pixels, pixels);
}

// The alpha values of a file's tRNS chunk; empty when it has none.
std::vector<std::uint8_t> transparencyChunk(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("tRNS");
    // A chunk's length is the four bytes before its type, so a match nearer the start than that
    // can't be a chunk.
    if (at == std::string::npos || at < 4) return {};
    std::size_t length = 0;
    // The length is big-endian: 0, 0, 1, 0 gives 256. The cast keeps a byte above 127 from
    // counting as negative where char is signed.
    for (std::size_t i = at - 4; i < at; ++i) length = length * 256 + std::uint8_t(bytes[i]);
    const std::string data = bytes.substr(at + 4, length);
    return {data.begin(), data.end()};
}

TEST(IndexedPng, OnlyTheTransparentEntryIsClear) {
    TempDir dir;
    const std::vector<std::uint8_t> pixels = {0, 7, 255, 7, 0, 255}; // 3 x 2
    // tRNS lists alpha from entry 0 on and PNG takes the entries after its end as opaque, so the
    // chunk need only reach the clear entry: 7 takes 8 values, seven of 255 and then a 0. With -1
    // nothing is clear and there is no chunk.
    struct Case {
        int transparent;
        std::size_t entries; // in the tRNS chunk, 0 for none
    } cases[] = {{-1, 0}, {0, 1}, {7, 8}, {255, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparent);
        const auto file = dir / ("t" + std::to_string(c.transparent + 1) + ".png");
        ASSERT_EQ(writeIndexedPng(file, pixels.data(), 3, 2, rampPalette(), c.transparent), "");
        const auto alpha = transparencyChunk(file);
        ASSERT_EQ(alpha.size(), c.entries);
        for (std::size_t i = 0; i < alpha.size(); ++i)
            EXPECT_EQ(alpha[i], int(i) == c.transparent ? 0 : 255) << i;
        IndexedImage image;
        ASSERT_EQ(readIndexedPng(file, image), "");
        EXPECT_EQ(image.pixels, pixels);
        EXPECT_EQ(image.dacPalette(), rampPalette());
    }
    // 256 is one past the last palette entry and must be refused.
    EXPECT_NE(writeIndexedPng(dir / "x.png", pixels.data(), 3, 2, rampPalette(), 256), "");
}

TEST(IndexedPng, WriteFailureIsReportedAndLeavesNoFile) {
    TempDir dir;
    FrameBuffer frame{};
    // The first write fails because its folder doesn't exist, the second because the picture has
    // no width; neither may leave a partial file behind.
    EXPECT_NE(writeIndexedPng(dir / "missing" / "x.png", frame, DacPalette{}), "");
    EXPECT_NE(writeIndexedPng(dir / "empty.png", frame.data(), 0, 10, DacPalette{}), "");
    EXPECT_TRUE(dir.entries().empty());
}

// A screenshot's name is made exclusively: a link planted under it, dangling or to a file
// elsewhere, is refused as taken and nothing outside is touched.
TEST(IndexedPng, ANewPictureNeverGoesThroughALink) {
    TempDir dir, outside;
    outside.write("victim", {1, 2, 3});
    std::filesystem::create_symlink(outside / "victim", dir / "a.png");
    std::filesystem::create_symlink(outside / "made.png", dir / "b.png");
    const FrameBuffer frame{};
    for (const char* name : {"a.png", "b.png"}) {
        // Starts as the opposite of what is expected, so the call itself must set it; the
        // successful write below starts from true for the same reason.
        bool taken = false;
        EXPECT_EQ(writeNewIndexedPng(dir / name, frame, DacPalette{}, &taken),
                  (dir / name).string() + ": exists already");
        EXPECT_TRUE(taken);
    }
    EXPECT_EQ(outside.read("victim"), (std::vector<std::uint8_t>{1, 2, 3}));
    // No "made.png" here: the dangling link's target wasn't created.
    EXPECT_EQ(outside.entries(), std::vector<std::string>{"victim"});
    bool taken = true;
    EXPECT_EQ(writeNewIndexedPng(dir / "c.png", frame, DacPalette{}, &taken), "");
    EXPECT_FALSE(taken);
    IndexedImage image;
    EXPECT_EQ(readIndexedPng(dir / "c.png", image), "");
}

TEST(IndexedPng, ReadsLowBitDepthsAndInterlacedFiles) {
    TempDir dir;
    // 4 x 2 pixels at 4 bits: indices 1 2 3 4 / 5 6 7 8.
    writeRawPng(dir / "four.png", 4, 2, 4, PNG_COLOR_TYPE_PALETTE, 16, {0x12, 0x34, 0x56, 0x78});
    IndexedImage image;
    ASSERT_EQ(readIndexedPng(dir / "four.png", image), "");
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(image.paletteEntries, 16);
    // Entry 5 of the palette that writeRawPng makes: red 5, green 250.
    EXPECT_EQ(image.palette[3 * 5], 5);
    EXPECT_EQ(image.palette[3 * 5 + 1], 250);

    // Each index occurs once, at its own position, so a pixel put in the wrong place by the
    // interlace passes shows. The same `image` is read into again, so the earlier 4 x 2 picture
    // must be replaced.
    std::vector<std::uint8_t> big(16 * 16);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
    writeRawPng(dir / "adam7.png", 16, 16, 8, PNG_COLOR_TYPE_PALETTE, 256, big, true);
    ASSERT_EQ(readIndexedPng(dir / "adam7.png", image), "");
    EXPECT_EQ(image.pixels, big);
}

TEST(IndexedPng, RejectsWhatIsNotAnIndexedPicture) {
    TempDir dir;
    writeRawPng(dir / "rgb.png", 2, 1, 8, PNG_COLOR_TYPE_RGB, 0, {1, 2, 3, 4, 5, 6});
    writeRawPng(dir / "gray.png", 2, 1, 8, PNG_COLOR_TYPE_GRAY, 0, {1, 2});
    // With four entries, index 3 is the last valid one and 9 lies outside.
    writeRawPng(dir / "index.png", 2, 1, 8, PNG_COLOR_TYPE_PALETTE, 4, {3, 9});
    dir.write("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    dir.write("empty.png", {});
    {
        FrameBuffer frame{};
        ASSERT_EQ(writeIndexedPng(dir / "whole.png", frame, DacPalette{}), "");
        std::vector<std::uint8_t> bytes = dir.read("whole.png");
        // Half of a good file still begins with the PNG signature, so it must be refused for its
        // missing end and not as "not a PNG file".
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
        // A stale width, to show that a failed read clears the image and doesn't merely leave it
        // alone.
        image.width = 7;
        const std::string error = readIndexedPng(dir / c.file, image);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
        EXPECT_EQ(image.width, 0u) << c.file;
        EXPECT_TRUE(image.pixels.empty()) << c.file;
        // The reason must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.file;
    }
}

TEST(ColourPng, ReadsEveryGreyAndColourTypeAsSixteenBitSamples) {
    TempDir dir;
    using Pixel = std::array<std::uint16_t, 4>;
    // Samples are widened so that the top level becomes 65535: 8-bit values times 257 (7 gives
    // 1799), 2-bit values times 21845. 0x90 is binary 10 01 and four unused bits, so levels 2 and
    // 1 give 43690 and 21845. 16-bit samples are big-endian and stay as they are, and a type
    // without alpha reads as opaque, 65535.
    const struct {
        const char* file;
        int depth, type;
        std::vector<std::uint8_t> bytes;
        std::vector<Pixel> pixels;
    } cases[] = {
        // Two pixels each; a 2-bit grey level 2 of 3 is 170 at 8 bits.
        {"grey2.png",
         2,
         PNG_COLOR_TYPE_GRAY,
         {0x90},
         {{43690, 43690, 43690, 65535}, {21845, 21845, 21845, 65535}}},
        {"grey8a.png",
         8,
         PNG_COLOR_TYPE_GRAY_ALPHA,
         {7, 255, 9, 0},
         {{1799, 1799, 1799, 65535}, {2313, 2313, 2313, 0}}},
        {"rgb8.png",
         8,
         PNG_COLOR_TYPE_RGB,
         {1, 2, 3, 4, 5, 6},
         {{257, 514, 771, 65535}, {1028, 1285, 1542, 65535}}},
        {"rgba8.png",
         8,
         PNG_COLOR_TYPE_RGB_ALPHA,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {{257, 514, 771, 1028}, {1285, 1542, 1799, 2056}}},
        {"rgb16.png",
         16,
         PNG_COLOR_TYPE_RGB,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {{0x0102, 0x0304, 0x0506, 65535}, {0x0708, 0x090A, 0x0B0C, 65535}}},
    };
    for (const auto& c : cases) {
        writeRawPng(dir / c.file, 2, 1, c.depth, c.type, 0, c.bytes);
        ColourImage image;
        ASSERT_EQ(readColourPng(dir / c.file, image), "") << c.file;
        EXPECT_EQ(image.width, 2u);
        EXPECT_EQ(image.pixels, c.pixels) << c.file;
        // The indexed reader refuses it, and says it is a colour PNG.
        IndexedImage indexed;
        bool colour = false;
        EXPECT_NE(readIndexedPng(dir / c.file, indexed, &colour), "");
        EXPECT_TRUE(colour) << c.file;
    }
    writeRawPng(dir / "index.png", 2, 1, 8, PNG_COLOR_TYPE_PALETTE, 4, {3, 1});
    ColourImage image;
    EXPECT_NE(readColourPng(dir / "index.png", image).find("an indexed-colour PNG"),
              std::string::npos);
    EXPECT_TRUE(image.pixels.empty());
    IndexedImage indexed;
    // Set beforehand so that a successful indexed read has to clear it. The missing file after it
    // is an error too, but not one that reports a colour PNG.
    bool colour = true;
    EXPECT_EQ(readIndexedPng(dir / "index.png", indexed, &colour), "");
    EXPECT_FALSE(colour);
    EXPECT_NE(readIndexedPng(dir / "none.png", indexed, &colour), "");
    EXPECT_FALSE(colour);
}

TEST(IndexedPng, RejectsPicturesLargerThanTheLimit) {
    TempDir dir;
    // Only 5000 pixels, far fewer than the 64000 of a screen that reads well, so it is the width
    // that must be refused and not the area.
    std::vector<std::uint8_t> row(5000, 0);
    writeRawPng(dir / "wide.png", 5000, 1, 8, PNG_COLOR_TYPE_PALETTE, 2, row);
    IndexedImage image;
    EXPECT_NE(readIndexedPng(dir / "wide.png", image), "");
    EXPECT_TRUE(image.pixels.empty());
}

} // namespace
} // namespace blockshift::platform

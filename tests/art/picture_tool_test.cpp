#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "convert.hpp"
#include "data/palette.hpp"
#include "display/pictures.hpp"
#include "machine.hpp"
#include "planar.hpp"
#include "pc/game_dac.hpp"
#include "hosts/common/png_io.hpp"
#include "pc/raw_png.hpp"
#include "pc/temp_dir.hpp"

namespace blockshift {
namespace {

using testing::TempDir;

TEST(PictureTool, RoundTripsEveryBuiltPictureByteForByte) {
    const char* art = std::getenv("BLOCKSHIFT_ART_DIR");
    ASSERT_NE(art, nullptr);
    TempDir dir;
    for (const char* name :
         {"qtiles.vga", "qwins.vga", "qlevel1.vga", "qlevel2.vga", "qlevel3.vga", "qlevel4.vga"}) {
        SCOPED_TRACE(name);
        const auto original = std::filesystem::path(art) / name;
        ASSERT_EQ(picture::planarToPng(original, dir / "p.png"), "");
        ASSERT_EQ(picture::pngToPlanar(dir / "p.png", dir / "p.vga"), "");
        std::ifstream in(original, std::ios::binary);
        const std::vector<std::uint8_t> before{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(dir.read("p.vga"), before);
        // The PNG carries the game's palette, so a paint program shows the real colours.
        platform::IndexedImage image;
        ASSERT_EQ(platform::readIndexedPng(dir / "p.png", image), "");
        EXPECT_EQ(image.palette[25 * 3], platform::dacLevelTo8Bit(60));
        EXPECT_EQ(image.palette[25 * 3 + 1], platform::dacLevelTo8Bit(8));
    }
}

// Level 1's picture as the art generator drew it: the fixture of the PNG-reading tests.
picture::Pixels levelOnePixels(const char* art) {
    std::ifstream in(std::filesystem::path(art) / "qlevel1.vga", std::ios::binary);
    picture::PlanarFile original{};
    in.read(reinterpret_cast<char*>(original.data()), original.size());
    return picture::decodePlanar(original);
}

// The RGB levels (0 to 255) a paint program shows for palette entry `index`.
std::array<std::uint8_t, 3> shown(std::uint8_t index) {
    const auto& e = data::gamePalette[index];
    return {platform::dacLevelTo8Bit(e[0]), platform::dacLevelTo8Bit(e[1]),
            platform::dacLevelTo8Bit(e[2])};
}

// A picture's pixels as the rows of an RGB (or, with alpha, RGBA) PNG at 8 or 16 bits.
std::vector<std::uint8_t> colourRows(const picture::Pixels& pixels, bool alpha, bool wide) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint8_t index : pixels) {
        const auto rgb = shown(index);
        for (int k = 0; k < (alpha ? 4 : 3); ++k) {
            const std::uint8_t v = k < 3 ? rgb[k] : 255;
            bytes.push_back(v);
            if (wide) bytes.push_back(v);
        }
    }
    return bytes;
}

TEST(PictureTool, TakesColourPngsInThePalettesColours) {
    const char* art = std::getenv("BLOCKSHIFT_ART_DIR");
    ASSERT_NE(art, nullptr);
    TempDir dir;
    const picture::Pixels pixels = levelOnePixels(art);
    // Entries 1 and 19 are the same colour, which comes back as 1; the picture has both.
    ASSERT_GT(std::count(pixels.begin(), pixels.end(), 19), 0);
    picture::Pixels expected = pixels;
    std::replace(expected.begin(), expected.end(), std::uint8_t{19}, std::uint8_t{1});
    const picture::PlanarFile expectedFile = *picture::encodePlanar(expected);
    const struct {
        const char* file;
        int type;
        bool alpha, wide;
    } kinds[] = {
        {"rgb.png", PNG_COLOR_TYPE_RGB, false, false},
        {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA, true, false},
        {"rgb16.png", PNG_COLOR_TYPE_RGB, false, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.file);
        testing::writeRawPng(dir / k.file, 320, 200, k.wide ? 16 : 8, k.type, 0,
                             colourRows(pixels, k.alpha, k.wide));
        ASSERT_EQ(picture::pngToPlanar(dir / k.file, dir / "p.vga"), "");
        const auto back = dir.read("p.vga");
        EXPECT_TRUE(std::equal(back.begin(), back.end(), expectedFile.begin(), expectedFile.end()));
    }

    // Grey: black, entry 1 (the same grey as entry 19) and the greys of entries 20 and 21.
    std::vector<std::uint8_t> grey(320 * 200, shown(0)[0]);
    grey[1] = shown(19)[0];
    grey[2] = shown(20)[0];
    grey[3] = shown(21)[0];
    testing::writeRawPng(dir / "grey.png", 320, 200, 8, PNG_COLOR_TYPE_GRAY, 0, grey);
    ASSERT_EQ(picture::pngToPlanar(dir / "grey.png", dir / "g.vga"), "");
    picture::PlanarFile file{};
    const auto bytes = dir.read("g.vga");
    ASSERT_EQ(bytes.size(), file.size());
    std::copy(bytes.begin(), bytes.end(), file.begin());
    const picture::Pixels got = picture::decodePlanar(file);
    EXPECT_EQ((std::vector<int>{got[0], got[1], got[2], got[3], got[4]}),
              (std::vector<int>{0, 1, 20, 21, 0}));
}

// A paint program that recolours a picture may write its palette in another order: the
// pixels mean the colours their entries show, whatever the entries' order.
TEST(PictureTool, TakesIndexedPngsByTheColoursOfTheirPalette) {
    const char* art = std::getenv("BLOCKSHIFT_ART_DIR");
    ASSERT_NE(art, nullptr);
    TempDir dir;
    const picture::Pixels pixels = levelOnePixels(art);

    // The picture colours in reverse order, after four unused entries of a colour the game
    // does not have.
    constexpr int kOffset = 4;
    platform::DacPalette reordered{};
    for (int i = 0; i < kOffset; ++i) reordered[3 * i] = 7;
    for (int i = 0; i < 32; ++i)
        for (int k = 0; k < 3; ++k)
            reordered[3 * (kOffset + i) + k] = data::gamePalette[31 - i][k];
    std::vector<std::uint8_t> indices(pixels.begin(), pixels.end());
    for (auto& p : indices) p = static_cast<std::uint8_t>(kOffset + 31 - p);
    ASSERT_EQ(platform::writeIndexedPng(dir / "reordered.png", indices.data(), 320, 200,
                                        reordered),
              "");
    ASSERT_EQ(picture::pngToPlanar(dir / "reordered.png", dir / "p.vga"), "");
    // Entries 1 and 19 are the same colour, which comes back as 1, as from an RGB PNG.
    picture::Pixels expected = pixels;
    std::replace(expected.begin(), expected.end(), std::uint8_t{19}, std::uint8_t{1});
    const picture::PlanarFile expectedFile = *picture::encodePlanar(expected);
    const auto back = dir.read("p.vga");
    EXPECT_TRUE(std::equal(back.begin(), back.end(), expectedFile.begin(), expectedFile.end()));

    // A pixel of an entry whose colour is none of the game's.
    indices[200 * 320 - 1] = 2;
    ASSERT_EQ(platform::writeIndexedPng(dir / "odd.png", indices.data(), 320, 200, reordered), "");
    const std::string problem = picture::pngToPlanar(dir / "odd.png", dir / "odd.vga");
    EXPECT_NE(problem.find("colour #1C0000 (palette entry 2) at (319, 199)"), std::string::npos)
        << problem;
    EXPECT_FALSE(std::filesystem::exists(dir / "odd.vga"));
}

TEST(PictureTool, RefusesColoursOutsideThePictureColours) {
    TempDir dir;
    picture::Pixels plain{};
    plain.fill(6);
    const auto at = [](std::size_t x, std::size_t y) { return (y * 320 + x); };
    struct Case {
        const char* file;
        bool alpha, wide;
        std::size_t pixel, sample; // byte of the row data to change
        std::uint8_t value;
        const char* message;
    } cases[] = {
        // A colour near entry 6 but not it.
        {"near.png", false, false, at(7, 5), 0, 99, "colour #63F382 at (7, 5)"},
        // Entry 48, the pointer's red: in the palette, but no picture colour.
        {"pointer.png", false, false, at(0, 199), 0, 0, "at (0, 199)"},
        {"seethrough.png", true, false, at(319, 0), 3, 128, "#82F382 with alpha 128 at (319, 0)"},
        // 16 bits that no 8-bit level gives.
        {"between.png", false, true, at(2, 3), 1, 0x00, "colour #8200F3F38282 at (2, 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto rows = colourRows(plain, c.alpha, c.wide);
        const std::size_t stride = (c.alpha ? 4 : 3) * (c.wide ? 2 : 1);
        if (std::string(c.file) == "pointer.png") {
            const auto red = data::gamePalette[48];
            for (int k = 0; k < 3; ++k)
                rows[c.pixel * stride + k] = platform::dacLevelTo8Bit(red[k]);
        } else {
            rows[c.pixel * stride + c.sample] = c.value;
        }
        testing::writeRawPng(dir / c.file, 320, 200, c.wide ? 16 : 8,
                             c.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 0, rows);
        const std::string problem = picture::pngToPlanar(dir / c.file, dir / "out.vga");
        EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.vga"));
    }
}

TEST(PictureTool, DecodesAsTheGameDoes) {
    std::mt19937 random(3);
    picture::PlanarFile file{};
    for (auto& b : file) b = static_cast<std::uint8_t>(random());
    TempDir dir;
    auto m = testing::makeMachine(dir.path());
    std::copy(file.begin(), file.end(), m->game.pictures.loadBuffer.begin());
    display::convertPicture(m->game, m->game.pictures.levelPicture);
    const picture::Pixels pixels = picture::decodePlanar(file);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), m->game.pictures.levelPicture.begin()));
    EXPECT_EQ(picture::encodePlanar(pixels), file);
}

TEST(PictureTool, RefusesWhatIsNoPictureAndWritesNothing) {
    TempDir dir;
    platform::DacPalette dac{};
    std::vector<std::uint8_t> pixels(321 * 200, 3);
    ASSERT_EQ(platform::writeIndexedPng(dir / "wide.png", pixels.data(), 321, 200, dac), "");
    pixels.assign(320 * 200, 31);
    pixels[5 * 320 + 7] = 48; // the pointer's red: in the game's palette, no picture colour
    ASSERT_EQ(platform::writeIndexedPng(dir / "bright.png", pixels.data(), 320, 200,
                                        platform::gameDac()),
              "");
    dir.write("short.vga", std::vector<std::uint8_t>(39999, 0));
    struct Case {
        std::string problem;
        std::string message;
    } cases[] = {
        {picture::pngToPlanar(dir / "wide.png", dir / "out.vga"),
         "321 x 200 pixels, a picture is 320 x 200"},
        {picture::pngToPlanar(dir / "bright.png", dir / "out.vga"),
         "colour #FF0000 (palette entry 48) at (7, 5)"},
        {picture::pngToPlanar(dir / "short.vga", dir / "out.vga"), "not a PNG"},
        {picture::planarToPng(dir / "short.vga", dir / "out.png"),
         "39999 bytes, a picture file has 40000"},
        {picture::planarToPng(dir / "none.vga", dir / "out.png"),
         "none.vga: No such file or directory"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.problem.find(c.message), std::string::npos) << c.problem;
        EXPECT_EQ(c.problem.find('\n'), std::string::npos) << c.problem;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.vga"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.vga.tmp"));
}

} // namespace
} // namespace blockshift

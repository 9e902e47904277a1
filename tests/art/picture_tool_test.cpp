#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "convert.hpp"
#include "display/pictures.hpp"
#include "machine.hpp"
#include "planar.hpp"
#include "platform/headless/png_io.hpp"
#include "platform/temp_dir.hpp"

namespace blockshift {
namespace {

using testing::TempDir;

TEST(PictureTool, RoundTripsEveryBuiltPictureByteForByte) {
    const char* art = std::getenv("BLOCKSHIFT_ART_DIR");
    ASSERT_NE(art, nullptr);
    TempDir dir;
    for (const char* name : {"qtiles.vga", "qwins.vga", "qlevel1.vga", "qlevel2.vga",
                             "qlevel3.vga", "qlevel4.vga"}) {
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
        EXPECT_EQ(image.palette[25 * 3], platform::dacToPngLevel(60));
        EXPECT_EQ(image.palette[25 * 3 + 1], platform::dacToPngLevel(8));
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
    pixels[5 * 320 + 7] = 32;
    ASSERT_EQ(platform::writeIndexedPng(dir / "bright.png", pixels.data(), 320, 200, dac), "");
    dir.write("short.vga", std::vector<std::uint8_t>(39999, 0));
    struct Case {
        std::string problem;
        std::string message;
    } cases[] = {
        {picture::pngToPlanar(dir / "wide.png", dir / "out.vga"), "321 x 200 pixels, a picture is 320 x 200"},
        {picture::pngToPlanar(dir / "bright.png", dir / "out.vga"), "colour 32 at (7, 5)"},
        {picture::pngToPlanar(dir / "short.vga", dir / "out.vga"), "not a PNG"},
        {picture::planarToPng(dir / "short.vga", dir / "out.png"), "39999 bytes, a picture file has 40000"},
        {picture::planarToPng(dir / "none.vga", dir / "out.png"), "cannot open"},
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

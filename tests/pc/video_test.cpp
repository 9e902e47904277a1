// Video mode, palette and frame pacing, as the game drives them.
#include "display/video.hpp"

#include <gtest/gtest.h>

#include "state/game.hpp"
#include "pc/schedule.hpp"
#include "platform_fixture.hpp"

namespace blockshift::display {
namespace {

using platform::DacPalette;

// The Game runs on the fixture's own pc, so whatever a display call does to g can be read back
// from pc's mode, DAC and refresh count, and from the log of port writes.
class Video : public testing::PcTest {
  protected:
    Game g{pc};

    struct PortWrite {
        std::uint16_t port;
        std::uint8_t value;
        friend bool operator==(const PortWrite&, const PortWrite&) = default;
    };
    // Port writes in the order they were made, since SetUp or the last clear().
    std::vector<PortWrite> writes;
    // Being static, it has no object of its own: `self` is the fixture pointer that SetUp hands to
    // watchPorts.
    static void log(void* self, std::uint16_t port, std::uint8_t value) {
        static_cast<Video*>(self)->writes.push_back({port, value});
    }
    void SetUp() override { pc.watchPorts(&Video::log, this); }
};

TEST_F(Video, GraphicsModeStartsBlackWithTheGamePalette) {
    // A non-zero fill, so that the all-zero check below shows the mode switch clearing the screen.
    g.screen().fill(0x5A);
    display::enterGraphicsMode(g);
    EXPECT_EQ(pc.videoMode(), 0x13);
    EXPECT_TRUE(std::all_of(g.screen().begin(), g.screen().end(), [](auto b) { return b == 0; }));

    const DacPalette& dac = pc.dac();
    // The DAC is a flat array of three levels per entry: entry 19 is bytes 57, 58 and 59.
    auto entry = [&](int i) { return std::array{dac[3 * i], dac[3 * i + 1], dac[3 * i + 2]}; };
    using Rgb = std::array<std::uint8_t, 3>;
    EXPECT_EQ(entry(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(entry(3), (Rgb{60, 32, 60}));
    EXPECT_EQ(entry(19), entry(1));
    EXPECT_EQ(entry(31), (Rgb{0, 28, 0}));
    EXPECT_EQ(entry(37), (Rgb{17, 0, 17}));
    EXPECT_EQ(entry(48), (Rgb{63, 0, 0}));
    EXPECT_EQ(entry(56), (Rgb{31, 0, 31}));
    for (int i = 57; i < 256; ++i) EXPECT_EQ(entry(i), (Rgb{0, 0, 0})) << i;
}

TEST_F(Video, ThePaletteGoesOutIndexFirstThenRedGreenBlueForEveryEntry) {
    data::Palette palette{};
    // Every level stays within 0 to 63, so the DAC keeps it unchanged. Red and blue repeat every
    // 64 entries; i / 4 tells those entries apart: entry 8 is (8, 2, 55), entry 200 is (8, 50,
    // 55).
    for (unsigned i = 0; i < 256; ++i)
        palette[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
                      static_cast<std::uint8_t>(63 - i % 64)};
    pc.out(platform::kDacWriteIndex, 200);
    pc.out(platform::kDacData, 9); // a DAC left in the middle of an entry
    // Drops the two set-up writes, so that the log holds only what programPalette sends.
    writes.clear();
    display::programPalette(g, palette);

    std::vector<PortWrite> expected;
    // Four writes per entry, 1024 in all: the index is sent again each time rather than left to
    // the DAC's own advance.
    for (unsigned i = 0; i < 256; ++i) {
        expected.push_back({0x3C8, static_cast<std::uint8_t>(i)});
        for (std::uint8_t level : palette[i]) expected.push_back({0x3C9, level});
    }
    EXPECT_EQ(writes, expected);
    for (unsigned i = 0; i < 256; ++i)
        for (unsigned c = 0; c < 3; ++c) ASSERT_EQ(pc.dac()[3 * i + c], palette[i][c]);
}

TEST_F(Video, TheDacAdvancesItsIndexByItselfAndKeepsSixBits) {
    pc.out(platform::kDacWriteIndex, 255);
    // The first three values fill entry 255, bytes 765 to 767. The rest land in entry 0, cut to
    // six bits: 0xFF becomes 0x3F and 0x40 becomes 0.
    for (std::uint8_t v : {1, 2, 3, 0xFF, 0x40, 0x3F}) pc.out(platform::kDacData, v);
    EXPECT_EQ(pc.dac()[765], 1);
    EXPECT_EQ(pc.dac()[767], 3);
    EXPECT_EQ(pc.dac()[0], 0x3F); // the index wrapped to 0
    EXPECT_EQ(pc.dac()[1], 0x00);
    EXPECT_EQ(pc.dac()[2], 0x3F);
}

TEST_F(Video, TextModeAtTheEnd) {
    display::enterGraphicsMode(g);
    display::enterTextMode(g);
    EXPECT_EQ(pc.videoMode(), 0x03);
}

TEST_F(Video, RetraceThenDisplayCountsWholeRefreshes) {
    display::enterGraphicsMode(g);
    display::waitRetrace(g);
    // Read just after a retrace, so the loop's first waitRetrace has to wait for a new refresh.
    // Fifty passes then add exactly 50, which leaves waitDisplay adding neither a refresh nor host
    // time.
    const std::uint64_t start = pc.refreshes();
    for (int n = 0; n < 50; ++n) { // the pointing-device choice's pause
        display::waitRetrace(g);
        display::waitDisplay(g);
    }
    EXPECT_EQ(pc.refreshes(), start + 50);
    EXPECT_EQ(host.now(), platform::kRefreshSchedule.dueAt(start + 50));
    // A pass that ends while its refresh is still the latest waits for the next one.
    display::waitRetrace(g);
    EXPECT_EQ(pc.refreshes(), start + 51);
}

TEST_F(Video, TheLevelPictureReplacesEveryPixel) {
    host.keepLastFrame();
    display::enterGraphicsMode(g);
    g.screen().fill(48); // a pointer, digits, text: all of it goes
    // Values stay below 32, so a leftover 48 cannot pass for picture. Adding i / 320 shifts each
    // row by one; 320 * 7 is a multiple of 32, and without it all rows would be alike.
    for (std::size_t i = 0; i < g.pictures.levelPicture.size(); ++i)
        g.pictures.levelPicture[i] = static_cast<std::uint8_t>((i * 7 + i / 320) % 32);
    // Index 0 at both ends must overwrite the 48 as well: it is a colour like the others, not a
    // see-through one.
    g.pictures.levelPicture[0] = 0;
    g.pictures.levelPicture[63999] = 0;
    display::showLevelPicture(g);
    EXPECT_TRUE(std::equal(g.screen().begin(), g.screen().end(), g.pictures.levelPicture.begin()));
    // The host's copy is compared only after a retrace.
    display::waitRetrace(g);
    EXPECT_EQ(host.lastFrame(), g.screen());
}

} // namespace
} // namespace blockshift::display

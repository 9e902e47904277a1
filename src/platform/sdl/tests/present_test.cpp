// What the window shows: the frame in the DAC's colours, sharp, letterboxed; and only when
// there is something new to show.
#include <set>

#include "data/palette.hpp"
#include "host_fixture.hpp"

namespace blockshift::platform::sdl::testing {
namespace {

DacPalette gameDac() {
    DacPalette dac{};
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) dac[3 * i + c] = data::gamePalette[i][c];
    }
    return dac;
}

std::uint32_t rgb(const DacPalette& dac, int i) {
    auto level = [](int v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
    return level(dac[3 * i]) << 16 | level(dac[3 * i + 1]) << 8 | level(dac[3 * i + 2]);
}

// Every colour of the game's palette, in blocks that change along both axes, with single-pixel
// lines to catch an off-by-one in the scaling.
FrameBuffer pattern() {
    FrameBuffer f{};
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int c = (x / 10 + (y / 25) * 32) % 57;
            if (x == 0 || y == 0 || x == 319 || y == 199) c = 48;
            if (x == 1 || y == 1 || x == 318 || y == 198) c = 53;
            f[y * 320 + x] = static_cast<std::uint8_t>(c);
        }
    }
    return f;
}

TEST(Present, TheWindowShowsTheFrameInThePalettesColoursSharpAndLetterboxed) {
    const DacPalette dac = gameDac();
    const FrameBuffer frame = pattern();
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{640, 400}, std::pair{800, 700}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto host = openHost(w, h);
        ASSERT_TRUE(host);
        Recorder rec;
        settle(*host, rec);
        host->present(frame, dac, true);
        int ow = 0, oh = 0;
        const std::vector<std::uint32_t> out = host->readBack(ow, oh);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(ow) * oh);
        const PixelRect pic = host->picture();

        // The centre of every screen pixel has that pixel's colour.
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int ox = pic.x + (2 * x + 1) * pic.w / 640;
                const int oy = pic.y + (2 * y + 1) * pic.h / 400;
                if (out[oy * ow + ox] != rgb(dac, frame[y * 320 + x]) && ++wrong <= 5) {
                    ADD_FAILURE() << "screen pixel " << x << "," << y << " shows " << std::hex
                                  << out[oy * ow + ox];
                }
            }
        }
        EXPECT_EQ(wrong, 0);

        // No blending anywhere, and black outside the picture.
        std::set<std::uint32_t> colours;
        for (int i = 0; i < 57; ++i) colours.insert(rgb(dac, i));
        int blended = 0, lit = 0;
        for (int y = 0; y < oh; ++y) {
            for (int x = 0; x < ow; ++x) {
                const std::uint32_t p = out[y * ow + x];
                if (contains(pic, x, y)) {
                    blended += colours.count(p) == 0;
                } else {
                    lit += p != 0;
                }
            }
        }
        EXPECT_EQ(blended, 0);
        EXPECT_EQ(lit, 0);
        // Every row of the picture is equally tall.
        EXPECT_EQ(pic.h % 200, 0);
    }
}

TEST(Present, DrawsOnlyWhenSomethingChangedOrTheWindowNeedsIt) {
    auto host = openHost(640, 480);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    const DacPalette dac = gameDac();
    FrameBuffer frame = pattern();
    host->present(frame, dac, true);
    const std::uint64_t first = host->shownFrames();
    host->present(frame, dac, false);
    host->present(frame, dac, false);
    EXPECT_EQ(host->shownFrames(), first);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = host->windowId();
    push(e);
    host->pump(rec);
    host->present(frame, dac, false);
    EXPECT_EQ(host->shownFrames(), first + 1);

    frame[0] = 7;
    host->present(frame, dac, true);
    EXPECT_EQ(host->shownFrames(), first + 2);
}

TEST(Present, ASmallWindowStillShowsTheWholePicture) {
    auto host = openHost(320, 240);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    EXPECT_EQ(host->picture(), (PixelRect{26, 20, 267, 200}));
}

} // namespace
} // namespace blockshift::platform::sdl::testing

// What the window shows: the frame in the DAC's colours, sharp, letterboxed; and only when
// there is something new to show.
#include "host_fixture.hpp"

namespace blockshift::platform::sdl::testing {
namespace {

// Each size stresses a different fit: 1000 x 600 leaves bars at the sides, 640 x 400 allows two
// window rows per frame row, and 800 x 700 leaves height over, since 4:3 at full width is 800 x
// 600, three rows each.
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
        expectShows(*host, frame, dac);
        // Every row of the picture is equally tall.
        EXPECT_EQ(host->picture().h % 200, 0);
    }
}

// Settling first matters here: a late exposure from opening the window would cause a draw of its
// own and upset the counts, which are taken relative to the first picture.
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

    // An exposure makes the next present draw the same frame again, even though it is passed as
    // unchanged.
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
    // At 200 rows the 4:3 width is 266.67, rounded to 267; the bars are (320 - 267) / 2 = 26,
    // rounded down, and (240 - 200) / 2 = 20.
    EXPECT_EQ(host->picture(), (PixelRect{26, 20, 267, 200}));
}

} // namespace
} // namespace blockshift::platform::sdl::testing

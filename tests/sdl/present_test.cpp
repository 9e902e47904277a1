// What the window shows: the frame in the DAC's colours, sharp, letterboxed; and only when
// there is something new to show.
#include "host_fixture.hpp"

namespace blockshift::platform::sdl::testing {
namespace {

// Each size and mode gets a host of its own, so no pixels carry over from one case to the next.
TEST(Present, TheWindowShowsTheFrameInThePalettesColoursSharpAndLetterboxed) {
    const DacPalette dac = gameDac();
    const FrameBuffer frame = pattern();
    for (const ScaleMode mode : {ScaleMode::sharp, ScaleMode::integer})
        for (auto [w, h] :
             {std::pair{1000, 600}, std::pair{640, 400}, std::pair{800, 700}, std::pair{1067, 800}}) {
            const bool integer = mode == ScaleMode::integer;
            SCOPED_TRACE(::testing::Message() << w << " x " << h << (integer ? " integer" : " sharp"));
            auto host = openHost(w, h, {}, mode);
            ASSERT_TRUE(host);
            Recorder rec;
            settle(*host, rec);
            Presenter present(*host);
            present(frame, dac);
            expectShows(*host, frame, dac);
            // At 800 x 700 the width is the limit: 4:3 gives 800 x 600, which is also three output
            // rows to each of the 200 picture rows.
            const PixelRect pic = host->picture();
            if (integer) {
                EXPECT_EQ(pic.h % 200, 0); // every row of the picture equally tall
            } else {
                EXPECT_TRUE(pic.h == h || pic.w == w); // as large as the window allows
            }
        }
}

TEST(Present, DrawsOnlyWhenSomethingChangedOrTheWindowNeedsIt) {
    auto host = openHost(640, 480);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    Presenter present(*host);
    const DacPalette dac = gameDac();
    FrameBuffer frame = pattern();
    present(frame, dac);
    // Counted after the first present, so that frames drawn while the window opened do not matter;
    // the checks below are relative to it.
    const std::uint64_t first = host->shownFrames();
    present(frame, dac);
    present(frame, dac);
    EXPECT_EQ(host->shownFrames(), first);

    // An expose event means the window's contents may be gone, so the same frame has to be drawn
    // once more although no pixel of it differs.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = host->windowId();
    push(e);
    host->pump(rec);
    present(frame, dac);
    EXPECT_EQ(host->shownFrames(), first + 1);

    // A single differing pixel is enough to need a new frame.
    frame[0] = 7;
    present(frame, dac);
    EXPECT_EQ(host->shownFrames(), first + 2);
}

TEST(Present, AHiddenWindowDrawsNothingAndShowsWhatChangedMeanwhileWhenBack) {
    auto host = openHost(640, 400);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    Presenter present(*host);
    const DacPalette dac = gameDac();
    FrameBuffer frame = pattern();
    present(frame, dac);
    SDL_Window* window = SDL_GetWindowFromID(host->windowId());
    SDL_HideWindow(window);
    settle(*host, rec);
    // Taken once the hiding has settled, so that only the presents made while hidden could raise
    // it.
    const std::uint64_t hidden = host->shownFrames();
    // Two changes in two separate presents: if a hidden present counted its frame as shown, the
    // first or both would be missing after the window returns.
    for (int y = 50; y < 60; ++y) frame[y * 320 + 100] = 28;
    present(frame, dac);
    frame[0] = 28;
    present(frame, dac);
    EXPECT_EQ(host->shownFrames(), hidden);

    SDL_ShowWindow(window);
    settle(*host, rec);
    present(frame, dac);
    // One present catches up with both changes.
    EXPECT_EQ(host->shownFrames(), hidden + 1);
    expectShows(*host, frame, dac);
}

TEST(Present, ChangesAreRedrawnWhereTheyAreAndTheRestStays) {
    auto host = openHost(640, 400); // 1.67 columns a pixel: the hardest for partial redraws
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    Presenter present(*host);
    DacPalette dac = gameDac();
    FrameBuffer frame = pattern();
    present(frame, dac);
    // The corners, a digit-sized block, a single column and a single row.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Two by two pixels in each corner: columns 0, 1, 318 and 319 on rows 0, 1, 198 and
            // 199.
            const bool corner = (x < 2 || x > 317) && (y < 2 || y > 197);
            const bool block = x >= 150 && x < 158 && y >= 90 && y < 101;
            if (corner || block || x == 77 || y == 133) frame[y * 320 + x] = 28;
        }
    }
    const std::uint64_t before = host->shownFrames();
    present(frame, dac);
    EXPECT_EQ(host->shownFrames(), before + 1);
    expectShows(*host, frame, dac);

    // A new colour for one entry redraws everything in it.
    dac[3 * 28] = 0;
    // The frame is the same as before, so only a comparison of the palette can reveal this change.
    present(frame, dac);
    expectShows(*host, frame, dac);

    // A new window size gives new pixels to draw on.
    SDL_SetWindowSize(SDL_GetWindowFromID(host->windowId()), 900, 700);
    // The resize has to be handled before picture() is asked for the new layout.
    settle(*host, rec);
    present(frame, dac);
    // The full width of 900 gives a height of 900 * 3 / 4 = 675; of the 25 rows left over, 12 go
    // above.
    EXPECT_EQ(host->picture(), (PixelRect{0, 12, 900, 675}));
    expectShows(*host, frame, dac);
}

TEST(Present, ASmallWindowStillShowsTheWholePicture) {
    auto host = openHost(320, 240);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    EXPECT_EQ(host->picture(), (PixelRect{0, 0, 320, 240}));
    // Closed first, since assigning directly would open the second window while the first still
    // existed.
    host.reset();
    host = openHost(320, 240, {}, ScaleMode::integer);
    ASSERT_TRUE(host);
    settle(*host, rec);
    // Only one whole multiple of 200 rows fits into 240. The width is 200 * 4 / 3, rounded to 267,
    // and the margins are 53 / 2 = 26 and 40 / 2 = 20.
    EXPECT_EQ(host->picture(), (PixelRect{26, 20, 267, 200}));
}

} // namespace
} // namespace blockshift::platform::sdl::testing

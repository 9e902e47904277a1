// The mouse through the letterbox: window positions become screen pixels, the host cursor
// hides over the picture, and buttons arrive as driver bits.
#include "host_fixture.hpp"

namespace blockshift::platform::sdl::testing {
namespace {

// A window position and the screen pixel it must become. Positions on the bars are not clamped:
// they come out below 0, or from 320 across and 200 down.
struct Probe {
    int wx, wy; // window position
    int x, y;   // screen pixel
};

struct WindowCase {
    int width, height;
    PixelRect picture;
    std::vector<Probe> probes;
};

TEST(Mouse, PositionsMapThroughTheLetterbox) {
    const WindowCase cases[] = {
        // Wider than 4:3: bars left and right, two rows per row.
        {640,
         400,
         {53, 0, 533, 400},
         {{53, 0, 0, 0},
          {585, 399, 319, 199},
          {320, 200, 160, 100},
          {52, 200, -1, 100},
          {586, 200, 320, 100},
          {0, 0, -32, 0}}},
        // Exactly 4:3 at three rows per row: no bars.
        {800, 600, {0, 0, 800, 600}, {{0, 0, 0, 0}, {799, 599, 319, 199}, {400, 300, 160, 100}}},
        // Taller than 4:3: bars above and below.
        {1000,
         900,
         {100, 150, 800, 600},
         {{100, 150, 0, 0}, {899, 749, 319, 199}, {500, 149, 160, -1}, {500, 750, 160, 200}}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // The bars of integer mode; sharp pictures map by the same rule.
        auto host = openHost(c.width, c.height, {}, ScaleMode::integer);
        ASSERT_TRUE(host);
        Recorder rec;
        settle(*host, rec);
        EXPECT_EQ(host->picture(), c.picture);
        for (const Probe& p : c.probes) {
            rec.moves.clear();
            pushMotion(p.wx, p.wy);
            host->pump(rec);
            ASSERT_EQ(rec.moves.size(), 1u) << p.wx << "," << p.wy;
            EXPECT_EQ(rec.moves[0], std::make_pair(p.x, p.y)) << p.wx << "," << p.wy;
            const bool over = p.x >= 0 && p.x < 320 && p.y >= 0 && p.y < 200;
            EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), over ? SDL_DISABLE : SDL_ENABLE)
                << p.wx << "," << p.wy;
        }
    }
}

TEST(Mouse, ButtonsAreDriverBitsAndClicksCarryTheirPosition) {
    auto host = openHost(800, 600);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    rec = {};
    pushButton(true, SDL_BUTTON_LEFT, 30, 60);
    pushButton(true, SDL_BUTTON_RIGHT, 30, 60);
    pushButton(false, SDL_BUTTON_LEFT, 30, 60);
    pushButton(false, SDL_BUTTON_RIGHT, 33, 60);
    host->pump(rec);
    // Left is bit 1 and right is bit 2, and an entry is the state after one event. Four events
    // make just two moves, because a position is not reported again until the pixel changes: 30 *
    // 320 / 800 = 12, then 33 gives 13.2, so 13.
    EXPECT_EQ(rec.buttons, (std::vector<std::uint8_t>{1, 3, 2, 0}));
    EXPECT_EQ(rec.moves, (std::vector<std::pair<int, int>>{{12, 20}, {13, 20}}));
}

TEST(Mouse, AResizedWindowMapsByItsNewSize) {
    auto host = openHost(800, 600);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    SDL_Window* window = SDL_GetWindowFromID(host->windowId());
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1200, 600);
    settle(*host, rec);
    EXPECT_EQ(host->picture(), (PixelRect{200, 0, 800, 600}));
    rec.moves.clear();
    // Window x 999 is the picture's last column. Mapped by the old size, without the 200 wide bar,
    // it would give 399 instead of 319.
    pushMotion(200 + 799, 599);
    host->pump(rec);
    EXPECT_EQ(rec.moves, (std::vector<std::pair<int, int>>{{319, 199}}));
}

} // namespace
} // namespace blockshift::platform::sdl::testing

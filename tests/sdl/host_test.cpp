// The window's life: opening it (or saying why not), sleeping between yield points, closing.
#include <cstdlib>

#include "host_fixture.hpp"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace blockshift::platform::sdl::testing {
namespace {

TEST(Host, WithoutADisplayTheFactorySaysWhyInOneLine) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    std::string reason;
    auto host = SdlHost::create(reason);
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(host);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
}

TEST(Host, OneWindowAtATime) {
    auto host = openHost(640, 480);
    ASSERT_TRUE(host);
    std::string reason;
    EXPECT_FALSE(SdlHost::create(reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(host->hasMouse());
    host.reset();
    EXPECT_TRUE(openHost(640, 480)) << "closing the window frees the display for the next";
}

TEST(Host, TheWindowIsTitledAndResizable) {
    auto host = openHost(0, 0);
    ASSERT_TRUE(host);
    SDL_Window* window = SDL_GetWindowFromID(host->windowId());
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "blockshift");
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    // The default size shows the picture with no bars, at a whole vertical scale (so that
    // --scale integer shows it with none too).
    const PixelRect pic = host->picture();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(pic, (PixelRect{0, 0, w, h}));
    EXPECT_EQ(h % 200, 0);
}

// Each event keeps the time it came; a pump told the due time of the PC's next item hands over
// only what came before it, in order, and the next pump the rest.
TEST(Host, APumpHandsOverOnlyWhatCameBeforeTheTimeItIsGiven) {
    auto host = openHost(640, 400);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    rec = {};
    pushKey(true, SDL_SCANCODE_F1, SDLK_F1, 0);
    host->sleepUntil(host->now() + 1'000'000); // taken in at the sleep's start
    const std::uint64_t between = host->now();
    pushKey(true, SDL_SCANCODE_F2, SDLK_F2, 0);
    host->sleepUntil(host->now() + 1'000'000);
    host->pumpOnlyBefore(between);
    host->pump(rec);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x3B, 0}}));
    host->pumpOnlyBefore(between);
    host->pump(rec);
    EXPECT_EQ(rec.keys.size(), 1u) << "F2 came after";
    host->pump(rec); // no limit
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x3B, 0}, {0x3C, 0}}));
}

TEST(Host, ClosingTheWindowReportsQuitOnce) {
    auto host = openHost(640, 480);
    ASSERT_TRUE(host);
    Recorder rec;
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    push(e);
    host->pump(rec);
    EXPECT_EQ(rec.quits, 1);
}

TEST(Host, SleepLastsUntilTheTimeGiven) {
    auto host = openHost(640, 480);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    for (std::uint64_t ms : {1, 3, 14, 40}) {
        const std::uint64_t start = host->now();
        host->sleepUntil(start + ms * 1'000'000);
        const std::uint64_t slept = host->now() - start;
        EXPECT_GE(slept, ms * 1'000'000) << ms << " ms";
        // How precisely is for the benchmark to say; a busy machine may wake us late.
        EXPECT_LT(slept, ms * 1'000'000 + 50'000'000) << ms << " ms";
    }
}

// A sleep lasts to its time whatever comes; what the window system sent meanwhile is handed
// over at the next pump: here a pointer move that another client of the display makes.
TEST(Host, WhatComesDuringASleepIsHandedOverAtTheNextPump) {
    auto host = openHost(640, 400);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(host->windowId()), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    for (int i = 0; i < 200 && rec.moves.empty(); ++i) {
        XWarpPointer(other, None, info.info.x11.window, 0, 0, 0, 0, 320 + i % 2, 200);
        XSync(other, False);
        host->sleepUntil(host->now() + 10'000'000);
        host->pump(rec);
    }
    XCloseDisplay(other);
    ASSERT_FALSE(rec.moves.empty());
    EXPECT_EQ(rec.moves.back().second, 100);
}

} // namespace
} // namespace blockshift::platform::sdl::testing

namespace blockshift::platform::sdl::testing {
namespace {

// The window appears with its first picture drawn: until the first present it is not mapped,
// and once it is, the server has the picture as it stands (read back by another client).
TEST(Host, TheWindowIsMappedWithItsFirstPicture) {
    std::string reason;
    auto host = SdlHost::create(reason, {640, 400, {}});
    ASSERT_TRUE(host) << reason;
    SDL_Window* window = SDL_GetWindowFromID(host->windowId());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XWindowAttributes a{};
    XGetWindowAttributes(other, info.info.x11.window, &a);
    EXPECT_EQ(a.map_state, IsUnmapped);

    FrameBuffer frame{};
    frame.fill(15);
    const DacPalette dac = gameDac();
    FrameHistory history;
    host->present(Frame(frame, dac, history));
    XGetWindowAttributes(other, info.info.x11.window, &a);
    EXPECT_EQ(a.map_state, IsViewable);
    const PixelRect p = host->picture();
    XImage* image = XGetImage(other, info.info.x11.window, p.x + p.w / 2, p.y + p.h / 2, 1, 1,
                              AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const unsigned long colour = 0u + (dacLevelTo8Bit(dac[45]) << 16) +
                                 (dacLevelTo8Bit(dac[46]) << 8) + dacLevelTo8Bit(dac[47]);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, colour);
    XDestroyImage(image);
    XCloseDisplay(other);
}

} // namespace
} // namespace blockshift::platform::sdl::testing

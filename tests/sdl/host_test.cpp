// The window's life: opening it (or saying why not), sleeping between yield points, closing.
#include <cstdlib>
#include <thread>

#include "host_fixture.hpp"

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
    // The default size shows the picture with no bars, at a whole vertical scale.
    const PixelRect pic = host->picture();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(pic, (PixelRect{0, 0, w, h}));
    EXPECT_EQ(h % 200, 0);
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

TEST(Host, AnEventEndsTheSleep) {
    auto host = openHost(640, 480);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pushKey(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0);
    });
    const std::uint64_t start = host->now();
    host->sleepUntil(start + 5'000'000'000);
    const std::uint64_t slept = host->now() - start;
    typist.join();
    EXPECT_LT(slept, 2'000'000'000u);
    host->pump(rec);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x01, 0x1B}}));
}

} // namespace
} // namespace blockshift::platform::sdl::testing

// The desktop host under the PC model: what the game sees through the BIOS keyboard, the mouse
// driver, the interrupt vectors and the screen.
#include <chrono>
#include <thread>

#include "host_fixture.hpp"
#include "hosts/common/png_io.hpp"
#include "pc/pc.hpp"
#include "hosts/sdl/process_usage.hpp"

namespace blockshift::platform::sdl::testing {
namespace {

// Puts a Pc on top of a real SDL host. The host is declared before the Pc, so at teardown the Pc
// is destroyed first, while the host it was built on still exists.
class OnPc : public ::testing::Test {
  protected:
    // The window is settled with a throwaway Recorder before the Pc exists, so events from opening
    // it do not reach the game's side of a test.
    void open(int w, int h, std::filesystem::path dir = {}) {
        host = openHost(w, h, std::move(dir));
        ASSERT_TRUE(host);
        Recorder rec;
        settle(*host, rec);
        pc = std::make_unique<Pc>(*host);
        pc->idle();
    }
    // The PC hands the host's events over right after the next tick or refresh.
    void handOver() {
        pc->waitRetrace();
        pc->idle();
    }
    // Empties the keyboard buffer in order. It asks before each read, so an empty buffer gives an
    // empty list.
    std::vector<KeyStroke> takeKeys() {
        std::vector<KeyStroke> keys;
        while (pc->keyAvailable()) keys.push_back(pc->readKey());
        return keys;
    }
    std::unique_ptr<SdlHost> host;
    std::unique_ptr<Pc> pc;
};

TEST_F(OnPc, KeystrokesReachTheBiosBufferInTheOrderTyped) {
    open(640, 400);
    // A printable key comes as a key event followed by its text. The '=' key below must arrive as
    // '+', the text that follows it, while keeping its own scan code 0x0D. F2 has no character and
    // arrives with 0. Five presses are pushed and four keystrokes are expected, since F12 stays
    // with the host.
    pushKey(true, SDL_SCANCODE_P, 'p', 0);
    pushText("p");
    pushKey(true, SDL_SCANCODE_F2, SDLK_F2, 0);
    pushKey(true, SDL_SCANCODE_EQUALS, '=', KMOD_RSHIFT);
    pushText("+");
    pushKey(true, SDL_SCANCODE_F12, SDLK_F12, KMOD_RSHIFT); // the host's, not the game's
    pushKey(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0);
    handOver();
    EXPECT_EQ(takeKeys(),
              (std::vector<KeyStroke>{{0x19, 'p'}, {0x3C, 0}, {0x0D, '+'}, {0x01, 0x1B}}));
}

TEST_F(OnPc, AQuickShiftAndCursorKeyStillReadsShiftWithTheKeystroke) {
    open(640, 400);
    // All of it between two yield points: Shift is up again before a tick takes the key.
    pushKey(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
    // The release of Shift is queued behind Up, so it has to wait until the game has had a chance
    // to read Up with Shift still down. Applying the whole queue at once would leave the flags at
    // 0 before the first readKey.
    pushKey(true, SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT);
    pushKey(false, SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT);
    pushKey(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0);
    pushKey(true, SDL_SCANCODE_DOWN, SDLK_DOWN, 0);
    handOver();
    // In the BIOS flags bit 0 is the right Shift and bit 1 the left, so 0x02 means the left one
    // alone.
    EXPECT_EQ(pc->shiftFlags() & 3, 0x02);
    EXPECT_EQ(pc->readKey(), (KeyStroke{0x48, 0}));
    EXPECT_EQ(pc->shiftFlags() & 3, 0x02) << "read in the same tick as the key";
    handOver();
    EXPECT_EQ(pc->shiftFlags() & 3, 0) << "let go at the next hand-over";
    EXPECT_EQ(pc->readKey(), (KeyStroke{0x50, 0}));
}

// Five seconds under the card: the PC's clock stands still (no tick, no refresh), F10 is in the
// BIOS buffer and the Esc that closed the card is not, and the game goes on where it stood.
TEST_F(OnPc, TheCardHoldsThePcStillAndEscClosesItWithoutReachingTheGame) {
    open(640, 400);
    for (int i = 0; i < 20; ++i) pc->waitRetrace();
    pushKey(true, SDL_SCANCODE_F10, SDLK_F10, 0);
    pushKey(false, SDL_SCANCODE_F10, SDLK_F10, 0);
    std::thread player([] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e); // SDL's queue is safe from any thread
    });
    const std::uint64_t ticks = pc->ticks(), refreshes = pc->refreshes();
    const auto start = std::chrono::steady_clock::now();
    // The pump that takes F10 holds the PC; it waits on the host until Esc lets it go on.
    while (!pc->frozen()) pc->idle();
    const std::uint64_t ticksHeld = pc->ticks(), refreshesHeld = pc->refreshes();
    while (pc->frozen() || std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        pc->idle();
    player.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Held within a refresh of F10, and not a tick or a refresh more after five seconds.
    EXPECT_LE(refreshesHeld - refreshes, 2u);
    EXPECT_LE(ticksHeld - ticks, 1u);
    EXPECT_LE(pc->ticks() - ticksHeld, 1u);
    EXPECT_LE(pc->refreshes() - refreshesHeld, 2u);
    EXPECT_EQ(takeKeys(), (std::vector<KeyStroke>{{0x44, 0}}));
    // And the PC runs on.
    for (int i = 0; i < 10; ++i) pc->waitRetrace();
    EXPECT_EQ(pc->refreshes() - refreshesHeld >= 10, true);
}

TEST_F(OnPc, TheMouseDriverGetsLetterboxedPositionsClampedToItsRanges) {
    open(640, 400); // picture at x 53..585
    // 0xFFFF is the mouse driver's answer that a mouse is installed.
    ASSERT_EQ(pc->mouseReset(), 0xFFFF);
    pc->mouseHorizontalRange(0, 312);
    pc->mouseVerticalRange(0, 192);
    struct Probe {
        int wx, wy;
        std::uint16_t x, y;
    };
    // Mapping comes first, clamping second. Window 585,399 is pixel 319,199, which the ranges cut
    // to 312,192. Window 10,10 lies on the left bar: x would be -26 and becomes 0, while y is 10 *
    // 200 / 400 = 5 and stays. Window 400,380 gives 208,190, inside both ranges.
    const Probe probes[] = {
        {320, 200, 160, 100}, {53, 0, 0, 0},    {585, 399, 312, 192},
        {10, 10, 0, 5},       {639, 0, 312, 0}, {400, 380, 208, 190},
    };
    for (const Probe& p : probes) {
        pushMotion(p.wx, p.wy);
        handOver();
        std::uint16_t x = 0, y = 0, b = 0;
        pc->mouseState(x, y, b);
        EXPECT_EQ(x, p.x) << p.wx << "," << p.wy;
        EXPECT_EQ(y, p.y) << p.wx << "," << p.wy;
    }
    pushButton(true, SDL_BUTTON_RIGHT, 320, 200);
    pushButton(true, SDL_BUTTON_LEFT, 320, 200);
    handOver();
    std::uint16_t x = 0, y = 0, b = 0;
    pc->mouseState(x, y, b);
    // Right is 2 and left is 1, so both held give 3. The position comes with the button events, as
    // no motion was pushed after the last probe.
    EXPECT_EQ(b, 3);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
}

TEST_F(OnPc, CtrlBreakCallsVector1BhAndClosingTheWindowStopsAtTheYieldPoint) {
    open(640, 400);
    int breaks = 0;
    // The lambda captures nothing; it reaches the counter through the context pointer handed over
    // with it.
    pc->setVector(kCtrlBreakVector, {[](void* c) { ++*static_cast<int*>(c); }, &breaks});
    pushKey(true, SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL);
    handOver();
    EXPECT_EQ(breaks, 1);
    // The break goes to the vector alone and leaves no keystroke behind in the buffer.
    EXPECT_FALSE(pc->keyAvailable());

    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    // The exception is the one way out of this loop. It does not matter at which refresh the stop
    // arrives, just that a yield point throws it.
    EXPECT_THROW(for (;;) pc->waitRetrace(), HostStop);
}

TEST_F(OnPc, WhatTheGameDrawsAndProgramsIntoTheDacIsOnTheScreenAtTheNextRefresh) {
    open(800, 700);
    pc->setVideoMode(kGraphicsMode);
    const DacPalette dac = gameDac();
    // The VGA way to load a colour: the entry number goes to the index port, then its three
    // components go one after another to the data port. Entry i takes bytes 3 * i to 3 * i + 2 of
    // the palette.
    for (int i = 0; i < 256; ++i) {
        pc->out(kDacWriteIndex, static_cast<std::uint8_t>(i));
        for (int c = 0; c < 3; ++c) pc->out(kDacData, dac[3 * i + c]);
    }
    const FrameBuffer frame = pattern();
    pc->frameBuffer() = frame;
    const std::uint64_t before = host->shownFrames();
    pc->waitRetrace();
    EXPECT_EQ(host->shownFrames(), before + 1);
    expectShows(*host, frame, dac);
    pc->waitRetrace();
    EXPECT_EQ(host->shownFrames(), before + 1) << "an unchanged screen is not drawn again";
}

TEST_F(OnPc, F12SavesTheScreenAsAnIndexedPngInTheCurrentDirectory) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("blockshift-sdl-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(SDL_GetPerformanceCounter()));
    std::filesystem::create_directories(dir);
    open(640, 400, dir);
    EXPECT_EQ(host->directory(), dir);
    pc->setVideoMode(kGraphicsMode);
    const DacPalette dac = gameDac();
    for (int i = 0; i < 256; ++i) {
        pc->out(kDacWriteIndex, static_cast<std::uint8_t>(i));
        for (int c = 0; c < 3; ++c) pc->out(kDacData, dac[3 * i + c]);
    }
    pc->frameBuffer() = pattern();
    pc->waitRetrace();
    pushKey(true, SDL_SCANCODE_F12, SDLK_F12, 0);
    pushKey(true, SDL_SCANCODE_F12, SDLK_F12, 0);
    // The keys arrive when the pump reads them; one that came after the item due then waits
    // for the pump of the next, a refresh or two later on a slow machine.
    std::vector<std::filesystem::path> shots;
    for (int step = 0; step < 20 && shots.size() < 2; ++step) {
        pc->idle();
        shots.clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            shots.push_back(entry.path());
    }
    EXPECT_FALSE(pc->keyAvailable());
    ASSERT_EQ(shots.size(), 2u) << "two presses, two files";
    for (const auto& shot : shots) {
        const std::string name = shot.filename().string();
        EXPECT_EQ(name.rfind("blockshift-", 0), 0u) << name;
        IndexedImage image;
        ASSERT_EQ(readIndexedPng(shot, image), "");
        EXPECT_EQ(image.width, 320u);
        EXPECT_EQ(image.height, 200u);
        EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), pattern().begin()));
        EXPECT_EQ(image.dacPalette(), dac);
    }
    std::filesystem::remove_all(dir);
}

// A spinning host would use a whole core; a sleeping one a few percent.
TEST_F(OnPc, WaitingForRefreshesAndIdlingSleep) {
    open(640, 400);
    for (bool idle : {false, true}) {
        const CpuTime before = processCpuTime();
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t refreshes = pc->refreshes();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            idle ? pc->idle() : pc->waitRetrace();
        }
        // Processor seconds used during about one second of wall time, so 0.25 is a quarter of one
        // core.
        const double used = processCpuTime().total() - before.total();
        EXPECT_LT(used, 0.25) << (idle ? "idle" : "waitRetrace");
        // 70 refreshes in a second, fewer on a busy machine (a late one is not replayed), never
        // more.
        const std::uint64_t counted = pc->refreshes() - refreshes;
        // Half the nominal 70 is enough on a loaded machine. The upper limit leaves two refreshes
        // of slack for where the second starts and ends.
        EXPECT_GE(counted, 35u);
        EXPECT_LE(counted, 72u);
    }
}

} // namespace
} // namespace blockshift::platform::sdl::testing

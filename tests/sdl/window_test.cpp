// What the desktop knows of the window (its class, icon, title, place) and what the host keeps
// to itself: the controls card, the screenshots, a window that another client destroyed.
#include "host_fixture.hpp"
#include "hosts/common/png_io.hpp"
#include "hosts/common/help_card.hpp"
#include "hosts/common/screenshot.hpp"
#include "temp_dir.hpp"
#include "window_icon.hpp"

// After the test framework: Xlib's macros (None, Bool) would break its headers.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace blockshift::platform::sdl::testing {
namespace {

using blockshift::testing::TempDir;

constexpr const char* kAppId = "org.blockshift.blockshift";

// Gives the X server's id of the window, so that a test can look at it from a second connection.
// SDL needs the version filled in before the call to know which layout of the structure the caller
// was built with. The x11 member holds something meaningful only under SDL's X11 driver.
unsigned long x11Window(SdlHost& host) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    EXPECT_TRUE(SDL_GetWindowWMInfo(SDL_GetWindowFromID(host.windowId()), &info));
    return info.info.x11.window;
}

// Opens a host and reports the reason if that fails. The result can still be null, so callers
// assert it before use.
std::unique_ptr<SdlHost> openWith(const WindowOptions& options) {
    std::string reason;
    auto host = SdlHost::create(reason, options);
    EXPECT_TRUE(host) << reason;
    return host;
}

// A square of one colour. Pixels are 32 bits with alpha in the top byte, and there must be size *
// size of them.
WindowIcon plainIcon(int size, std::uint32_t argb) {
    return {size, std::vector<std::uint32_t>(std::size_t(size) * size, argb)};
}

TEST(Window, TheDesktopSeesItsClassAndEverySizeOfItsIcon) {
    WindowOptions options;
    options.width = 640;
    options.height = 480;
    options.appId = kAppId;
    options.icons = {plainIcon(16, 0xFF102030), plainIcon(32, 0xFF405060)};
    auto host = openWith(options);
    ASSERT_TRUE(host);
    // A separate client sees just what the host has really sent to the X server, as a desktop
    // would.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window w = x11Window(*host);

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(other, w, &hint), 0);
    EXPECT_STREQ(hint.res_name, kAppId);
    EXPECT_STREQ(hint.res_class, kAppId) << "what a desktop entry's StartupWMClass matches";
    // Xlib allocated both strings, and the caller has to free them.
    XFree(hint.res_name);
    XFree(hint.res_class);

    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Asks from offset 0 for up to 1 << 20 units of 32 bits, far more than the two icons take, and
    // leaves the property in place.
    ASSERT_EQ(XGetWindowProperty(other, w, XInternAtom(other, "_NET_WM_ICON", False), 0, 1 << 20,
                                 False, XA_CARDINAL, &type, &format, &count, &left, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no icon";
    // Xlib hands 32-bit properties over as an array of long, even where long has 64 bits. Reading
    // them as 32-bit numbers would misplace the values there, so the cast down comes after
    // indexing.
    const auto* v = reinterpret_cast<const long*>(data);
    // An icon is its width, its height and then its pixels, one icon after the other. The first
    // takes 2 + 256 values, so the second has its width at 258, its height at 259 and its first
    // pixel at 260.
    ASSERT_EQ(count, 2u + 16 * 16 + 2u + 32 * 32);
    EXPECT_EQ(v[0], 16);
    EXPECT_EQ(v[1], 16);
    EXPECT_EQ(static_cast<std::uint32_t>(v[2]), 0xFF102030u);
    EXPECT_EQ(v[2 + 256], 32);
    EXPECT_EQ(static_cast<std::uint32_t>(v[4 + 256]), 0xFF405060u);
    XFree(data);
    XCloseDisplay(other);
}

// The game's icon is the art generator's drawing in the game's colours, clear around it.
TEST(Window, TheIconIsTheArtGeneratorsOnAClearBackground) {
    const auto icons = app::windowIcons();
    ASSERT_FALSE(icons.empty());
    for (const WindowIcon& icon : icons) {
        SCOPED_TRACE(icon.size);
        ASSERT_EQ(icon.argb.size(), std::size_t(icon.size) * icon.size);
        EXPECT_LE(icon.size, 128);
        // The smallest is all squares, edge to edge.
        if (icon.size > 16) {
            EXPECT_EQ(icon.argb.front(), 0u) << "the corner shows the desktop";
        }
        // The motif is opaque: most of the middle half of the square is drawn (the smallest has
        // the gap between its blocks' rows across its middle row).
        std::size_t opaque = 0;
        for (int y = icon.size / 4; y < icon.size * 3 / 4; ++y)
            for (int x = icon.size / 4; x < icon.size * 3 / 4; ++x)
                opaque += icon.argb[std::size_t(y) * icon.size + x] >> 24 == 0xFFu;
        EXPECT_GT(opaque, std::size_t(icon.size) * icon.size / 8) << "the motif is opaque";
        for (const std::uint32_t p : icon.argb)
            ASSERT_TRUE(p == 0 || p >> 24 == 0xFF) << std::hex << p << " is half clear";
    }
}

TEST(Window, OpensWhereItWasLeftWhenThatIsOnADisplay) {
    // A saved place and what should come of it: placedThere if the window must open at that
    // position, sizedSo if it must have that size. The two are judged apart, so a window off the
    // display loses its position but keeps its size, and an oversized one does the reverse.
    struct Case {
        const char* what;
        int x, y, w, h;
        bool full;
        bool placedThere;
        bool sizedSo;
    };
    // The test's display is 1920 x 1200, without a window manager.
    const Case cases[] = {
        {"on the display", 100, 50, 640, 480, false, true, true},
        {"half off its right edge", 1600, 50, 640, 480, false, true, true},
        {"off the display", 5000, 50, 640, 480, false, false, true},
        {"above it", 100, -600, 640, 480, false, false, true},
        {"larger than any display", 0, 0, 4000, 3000, false, true, false},
        {"in full screen", 100, 50, 800, 600, true, false, true},
    };
    // Part of the window on the display is enough: at x 1600 there are 320 of 640 columns left to
    // see. At y -600 a window 480 high ends at -120, wholly above, so it must open elsewhere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOptions options;
        options.x = c.x;
        options.y = c.y;
        options.width = c.w;
        options.height = c.h;
        options.fullScreen = c.full;
        auto host = openWith(options);
        ASSERT_TRUE(host);
        Recorder rec;
        settle(*host, rec);
        const WindowPlace p = host->place();
        EXPECT_EQ(p.fullScreen, c.full);
        // In full screen the host reports no position of its own, so place is not compared there
        // at all. The size is still the 800 x 600 asked for, not that of the display.
        EXPECT_EQ(p.placed, !c.full);
        const std::pair place{p.x, p.y}, asked{c.x, c.y};
        if (c.placedThere) {
            EXPECT_EQ(place, asked);
        } else if (!c.full) {
            EXPECT_NE(place, asked);
        }
        if (c.sizedSo) {
            EXPECT_EQ((std::pair{p.width, p.height}), (std::pair{c.w, c.h}));
        } else {
            EXPECT_LE(p.width, 1920);
        }
    }
}

// Whatever has the screenshot's name already, a file or a link (even to nowhere), stays as it
// is; the screenshot takes the next free name.
TEST(Screenshot, NeverWritesThroughWhatHasItsName) {
    TempDir dir;
    const FrameBuffer frame = pattern();
    const DacPalette dac = gameDac();
    const auto keep = std::vector<std::uint8_t>{'k', 'e', 'e', 'p'};
    dir.write("file.png", keep);
    dir.write("elsewhere", keep);
    // One link leads to a file that exists and one to nothing. Writing through the first would
    // overwrite elsewhere, and through the second would create nowhere; the checks after the loop
    // look for both.
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link.png");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling.png");
    for (const char* name : {"file", "link", "dangling"}) {
        SCOPED_TRACE(name);
        const Screenshot shot = writeScreenshot(dir.path(), std::string(name) + ".png", frame, dac);
        EXPECT_EQ(shot.file, dir / (std::string(name) + "-2.png")) << shot.error;
        // is_symlink looks at the name itself, where exists would follow it.
        EXPECT_FALSE(std::filesystem::is_symlink(shot.file));
    }
    EXPECT_EQ(dir.read("file.png"), keep);
    EXPECT_EQ(dir.read("elsewhere"), keep);
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere")) << "the dangling link was followed";

    const Screenshot fresh = writeScreenshot(dir.path(), "new.png", frame, dac);
    EXPECT_EQ(fresh.file, dir / "new.png");
    const Screenshot none = writeScreenshot(dir / "missing", "new.png", frame, dac);
    // On failure the file is empty, reason is the system's message alone and error puts the full
    // path in front of it.
    EXPECT_TRUE(none.file.empty());
    EXPECT_EQ(none.reason, "No such file or directory");
    EXPECT_EQ(none.error, (dir / "missing/new.png").string() + ": No such file or directory");
}

// Press and release go in together and are handled by one pump. No text event is pushed, so the
// character has to come from the key itself.
void pressKey(SdlHost& host, Recorder& rec, SDL_Scancode code, SDL_Keycode sym) {
    pushKey(true, code, sym, 0);
    pushKey(false, code, sym, 0);
    host.pump(rec);
}

TEST(Window, F12SaysInTheTitleWhatItSavedOrWhyNot) {
    TempDir dir;
    const auto folder = dir / "shots";
    std::filesystem::create_directory(folder);
    auto host = openHost(640, 400, folder);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    EXPECT_EQ(host->title(), "blockshift");
    pressKey(*host, rec, SDL_SCANCODE_F12, SDLK_F12);
    // The empty braces make a default directory_iterator, which is the end. The count is asserted
    // first because the next line dereferences the first entry.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    const auto file = std::filesystem::directory_iterator(folder)->path().filename().string();
    EXPECT_EQ(host->title(), "blockshift - screenshot " + file);
    EXPECT_TRUE(rec.keys.empty()) << "the game sees no F12";

    std::filesystem::remove_all(folder); // as good as a folder the player may not write to
    pressKey(*host, rec, SDL_SCANCODE_F12, SDLK_F12);
    // The title carries the short reason, without the path.
    EXPECT_EQ(host->title(), "blockshift - no screenshot: No such file or directory");
}

TEST(Window, TheControlsCardIsTheHostsAlone) {
    WindowOptions options;
    options.width = 640;
    options.height = 400;
    options.hint = "F10: how to play";
    auto host = openWith(options);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->title(), "blockshift - F10: how to play");
    Recorder rec;
    settle(*host, rec);
    Presenter present(*host);
    const DacPalette dac = gameDac();
    const FrameBuffer frame = pattern();
    present(frame, dac);

    // The PC presents nothing while the card holds it: the host shows the card itself.
    FrameBuffer withCard = frame;
    HelpCard card;
    card.turn(withCard);
    pressKey(*host, rec, SDL_SCANCODE_F10, SDLK_F10);
    expectShows(*host, withCard, dac);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x44, 0}})) << "F10 is the game's keystroke too";
    EXPECT_EQ(rec.freezes, (std::vector<bool>{true}));
    EXPECT_EQ(host->title(), "blockshift") << "the hint has done its work";

    card.turn(withCard);
    pressKey(*host, rec, SDL_SCANCODE_F10, SDLK_F10);
    expectShows(*host, withCard, dac);
    EXPECT_EQ(rec.keys.size(), 1u) << "the card's own key while it is up";

    // Covered and shown again, the window gets the card back from the host alone.
    SDL_Window* window = SDL_GetWindowFromID(host->windowId());
    SDL_HideWindow(window);
    settle(*host, rec);
    SDL_ShowWindow(window);
    settle(*host, rec);
    expectShows(*host, withCard, dac);

    // A screenshot is of the game's picture: the card is the host's alone.
    TempDir dir;
    ASSERT_EQ(host->saveScreenshot(dir / "shot.png"), "");
    IndexedImage shot;
    ASSERT_EQ(readIndexedPng(dir / "shot.png", shot), "");
    EXPECT_TRUE(std::equal(shot.pixels.begin(), shot.pixels.end(), frame.begin(), frame.end()));

    // Esc, Space, any key or a click takes the card away and is the card's alone: Esc would
    // stop a game, Space start one. The game's picture is back at once.
    rec = {};
    pressKey(*host, rec, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    expectShows(*host, frame, dac);
    EXPECT_TRUE(rec.keys.empty());
    EXPECT_EQ(rec.freezes, (std::vector<bool>{false}));
    rec = {};
    pressKey(*host, rec, SDL_SCANCODE_F10, SDLK_F10);
    pressKey(*host, rec, SDL_SCANCODE_SPACE, SDLK_SPACE);
    expectShows(*host, frame, dac);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x44, 0}}));
    EXPECT_EQ(rec.freezes, (std::vector<bool>{true, false}));
    rec = {};
    pressKey(*host, rec, SDL_SCANCODE_F10, SDLK_F10);
    pushButton(true, SDL_BUTTON_LEFT, 300, 200);
    pushButton(false, SDL_BUTTON_LEFT, 300, 200);
    host->pump(rec);
    expectShows(*host, frame, dac);
    EXPECT_TRUE(rec.buttons.empty()) << "the click that closed the card";
    EXPECT_EQ(rec.freezes, (std::vector<bool>{true, false}));
    // Then keys are the game's again.
    pressKey(*host, rec, SDL_SCANCODE_SPACE, SDLK_SPACE);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x44, 0}, {0x39, ' '}}));
}

// Key presses from another client of the display, with the server's times of them: each comes
// at its time, whenever the host reads it, so that a pump hands over only those that came
// before the time the PC gives. The server counts its time in milliseconds of the monotonic
// clock, as the host does.
TEST(Window, KeysCarryTheServersTimeOfThem) {
    auto host = openHost(640, 400);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window w = x11Window(*host);
    const auto press = [&](KeySym sym, std::uint64_t at) {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.display = other;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(other);
        e.xkey.time = static_cast<Time>((at / 1'000'000) & 0xFFFFFFFFu);
        e.xkey.keycode = XKeysymToKeycode(other, sym);
        e.xkey.same_screen = True;
        XSendEvent(other, w, True, KeyPressMask, &e);
    };
    const std::uint64_t t = host->now();
    press(XK_F1, t - 40'000'000);
    press(XK_F2, t - 20'000'000);
    press(XK_F3, t - 2'000'000'000); // a server's time that is no time of this clock's
    XSync(other, False);
    XCloseDisplay(other);
    host->sleepUntil(host->now() + 50'000'000); // read only at the pump, long after
    host->pumpOnlyBefore(t - 30'000'000);
    host->pump(rec);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x3B, 0}}));
    host->pumpOnlyBefore(t);
    host->pump(rec);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x3B, 0}, {0x3C, 0}}))
        << "F3 counts as come when it was read";
    host->pump(rec);
    EXPECT_EQ(rec.keys, (std::vector<KeyStroke>{{0x3B, 0}, {0x3C, 0}, {0x3D, 0}}));
}

// Xlib's default is to end the process, status 1, at the first refused request on the window.
TEST(Window, DestroyedByAnotherClientItIsClosedAsIfByThePlayer) {
    auto host = openHost(640, 400);
    ASSERT_TRUE(host);
    Recorder rec;
    settle(*host, rec);
    Presenter present(*host);
    present(pattern(), gameDac());
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, x11Window(*host));
    // Xlib may hold requests back. The sync sends the request and waits until the server has dealt
    // with it, so the window is gone before the host is pumped.
    XSync(other, False);
    XCloseDisplay(other);
    // The notice arrives in its own time, so the host is pumped until it reports a quit, with a
    // limit of 200 rounds so that a missing one fails the test instead of hanging it.
    for (int i = 0; i < 200 && rec.quits == 0; ++i) {
        host->sleepUntil(host->now() + 10'000'000);
        host->pump(rec);
    }
    EXPECT_EQ(rec.quits, 1);
    EXPECT_TRUE(host->windowLost());
    FrameBuffer changed = pattern();
    changed[0] = 9;
    present(changed, gameDac()); // a last picture on the way out goes nowhere
    host->pump(rec);
    // Drawing and pumping after the loss must neither end the process nor report a second quit.
    EXPECT_EQ(rec.quits, 1);
    // The host of the lost window has to be torn down without trouble before another one can be
    // opened.
    host.reset();
    EXPECT_TRUE(openHost(640, 400)) << "and the next window opens";
}

} // namespace
} // namespace blockshift::platform::sdl::testing

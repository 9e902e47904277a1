#pragma once
// A live desktop host in the test's own X server, and events pushed into SDL as the window
// system would deliver them.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pc/game_dac.hpp"
#include "pc/host.hpp"
#include "hosts/sdl/sdl_host.hpp"

namespace blockshift::platform::sdl::testing {

// Records what the host reports, in order.
struct Recorder : HostEvents {
    std::vector<KeyStroke> keys;
    std::vector<std::uint8_t> shifts;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::uint8_t> buttons;
    std::vector<bool> freezes;
    int ctrlBreaks = 0;
    int quits = 0;

    void onKeyStroke(KeyStroke k) override { keys.push_back(k); }
    void onShiftFlags(std::uint8_t f) override { shifts.push_back(f); }
    void onMouseMoved(int x, int y) override { moves.emplace_back(x, y); }
    void onMouseButtons(std::uint8_t b) override { buttons.push_back(b); }
    void onCtrlBreak() override { ++ctrlBreaks; }
    void onQuit() override { ++quits; }
    void onFreeze(bool f) override { freezes.push_back(f); }
};

inline std::unique_ptr<SdlHost> openHost(int width, int height,
                                         std::filesystem::path directory = {},
                                         ScaleMode mode = ScaleMode::sharp) {
    std::string reason;
    WindowOptions options{width, height, std::move(directory)};
    options.scale = mode;
    auto host = SdlHost::create(reason, options);
    EXPECT_TRUE(host) << reason;
    // The window maps itself with its first picture; the tests want it there before.
    if (host) host->setHidden(false);
    return host;
}

// Lets the window system deliver what a new or changed window gets (exposure, focus, size),
// so that it does not mingle with the events a test pushes.
inline void settle(SdlHost& host, HostEvents& sink) {
    Uint32 quietSince = SDL_GetTicks();
    const Uint32 start = quietSince;
    while (SDL_GetTicks() - quietSince < 60 && SDL_GetTicks() - start < 2000) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            host.pump(sink);
            quietSince = SDL_GetTicks();
        }
        SDL_Delay(5);
    }
}

// Hands frames to a host as the PC does: each refresh's changes are those since the last.
class Presenter {
  public:
    explicit Presenter(SdlHost& host) : host_(host) {}
    void operator()(const FrameBuffer& frame, const DacPalette& dac) {
        host_.present(Frame(frame, dac, history_));
    }

  private:
    SdlHost& host_;
    FrameHistory history_;
};

inline void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void pushKey(bool down, SDL_Scancode code, SDL_Keycode sym, Uint16 mod, int repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = static_cast<Uint8>(repeat);
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    push(e);
}

inline void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    push(e);
}

inline void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

inline void pushButton(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

inline std::uint32_t rgb(const DacPalette& dac, int i) {
    auto level = [](int v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
    return level(dac[3 * i]) << 16 | level(dac[3 * i + 1]) << 8 | level(dac[3 * i + 2]);
}

// Every colour of the game's palette, in blocks that change along both axes, with single-pixel
// lines to catch an off-by-one in the scaling.
inline FrameBuffer pattern() {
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

// How much of output pixel `i` of `n` that show 320 (or 200) screen pixels screen pixel `v`
// covers.
inline double coverage(int i, int n, int screen, int v) {
    const double a = static_cast<double>(i) * screen / n, b = static_cast<double>(i + 1) * screen / n;
    return std::max(0.0, std::min(b, v + 1.0) - std::max(a, static_cast<double>(v))) * n / screen;
}

// Sharp: every output pixel of the picture has the colours of the screen pixels under it in
// proportion to how much of it each covers, to within rounding.
inline void expectShowsSharp(const std::vector<std::uint32_t>& out, int ow, const PixelRect& pic,
                             const FrameBuffer& frame, const DacPalette& dac) {
    int wrong = 0;
    for (int oy = 0; oy < pic.h; ++oy) {
        const int sy = oy * 200 / pic.h;
        for (int ox = 0; ox < pic.w; ++ox) {
            const int sx = ox * 320 / pic.w;
            double sum[3] = {0, 0, 0};
            for (int y = std::max(sy - 1, 0); y <= std::min(sy + 1, 199); ++y)
                for (int x = std::max(sx - 1, 0); x <= std::min(sx + 1, 319); ++x) {
                    const double part = coverage(ox, pic.w, 320, x) * coverage(oy, pic.h, 200, y);
                    const std::uint32_t c = rgb(dac, frame[y * 320 + x]);
                    for (int k = 0; k < 3; ++k) sum[k] += part * ((c >> (16 - 8 * k)) & 0xFF);
                }
            const std::uint32_t p = out[(pic.y + oy) * ow + pic.x + ox];
            for (int k = 0; k < 3; ++k) {
                if (std::abs(static_cast<double>((p >> (16 - 8 * k)) & 0xFF) - sum[k]) > 2.0) {
                    if (++wrong <= 5)
                        ADD_FAILURE() << "output pixel " << ox << "," << oy << " shows " << std::hex
                                      << p;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The window shows `frame` in `dac`'s colours and the bars around the picture are black. In
// integer mode the centre of every screen pixel has its colour and nothing is blended; sharp,
// each output pixel mixes the screen pixels under it as much as each covers of it.
inline void expectShows(SdlHost& host, const FrameBuffer& frame, const DacPalette& dac) {
    int ow = 0, oh = 0;
    const std::vector<std::uint32_t> out = host.readBack(ow, oh);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(ow) * oh);
    const PixelRect pic = host.picture();
    if (host.scaleMode() == ScaleMode::sharp) {
        expectShowsSharp(out, ow, pic, frame, dac);
        int lit = 0;
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) lit += !contains(pic, x, y) && out[y * ow + x] != 0;
        EXPECT_EQ(lit, 0);
        return;
    }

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
}

} // namespace blockshift::platform::sdl::testing

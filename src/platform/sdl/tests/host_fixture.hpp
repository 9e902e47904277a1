#pragma once
// A live desktop host in the test's own X server, and events pushed into SDL as the window
// system would deliver them.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.hpp"
#include "platform/sdl/sdl_host.hpp"

namespace blockshift::platform::sdl::testing {

// Records what the host reports, in order.
struct Recorder : HostEvents {
    std::vector<KeyStroke> keys;
    std::vector<std::uint8_t> shifts;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::uint8_t> buttons;
    int ctrlBreaks = 0;
    int quits = 0;

    void onKeyStroke(KeyStroke k) override { keys.push_back(k); }
    void onShiftFlags(std::uint8_t f) override { shifts.push_back(f); }
    void onMouseMoved(int x, int y) override { moves.emplace_back(x, y); }
    void onMouseButtons(std::uint8_t b) override { buttons.push_back(b); }
    void onCtrlBreak() override { ++ctrlBreaks; }
    void onQuit() override { ++quits; }
};

inline std::unique_ptr<SdlHost> openHost(int width, int height,
                                         std::filesystem::path directory = {}) {
    std::string reason;
    auto host = SdlHost::create(reason, {width, height, std::move(directory)});
    EXPECT_TRUE(host) << reason;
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

inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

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

} // namespace blockshift::platform::sdl::testing

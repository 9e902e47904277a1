#pragma once
// What the Windows host's files share: the window's state and the steps that keep it, split by
// concern into the window, its procedure and the controls card (win32_window.cpp), input and
// time (win32_events.cpp) and presenting (win32_present.cpp).
#include "hosts/win32/windows_api.hpp"
#include <timeapi.h>

// Windows 10 1803 and later; older ones refuse it, and mingw-w64's headers may lack it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "hosts/common/help_card.hpp"
#include "hosts/common/scaler.hpp"
#include "hosts/common/window_title.hpp"
#include "hosts/win32/keyboard.hpp"
#include "hosts/win32/win32_host.hpp"

namespace blockshift::platform::win32 {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);
// How long the window may stay hidden while the program shows only black.
constexpr std::uint64_t kBlankStart = 500'000'000; // ns
constexpr std::uint64_t kNoticeTime = 2'000'000'000; // ns a notice stays in the title
constexpr const wchar_t* kClassName = L"blockshift";
constexpr const char* kName = "blockshift";

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);

// The monitor's rectangles.
inline MONITORINFO monitorInfo(HMONITOR monitor) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(monitor, &mi);
    return mi;
}

// The performance counter in nanoseconds.
std::uint64_t counterNow();

// A message of the window, kept with the time it arrived until the pump hands it over.
struct Event {
    enum class Kind { keyDown, keyUp, character, mouseMove, mouseButton, focus, captureLost };
    Kind kind = Kind::keyDown;
    std::uint64_t at = 0; // host clock, ns
    KeyDown key{};        // keyDown; key.state for keyUp and focus
    char16_t unit = 0;    // character
    int x = 0, y = 0;     // mouse: client pixels
    std::uint8_t button = 0; // mouseButton: the bit
    bool down = false;
};

struct Win32Host::Impl {
    HWND window = nullptr;
    HDC windowDc = nullptr;
    // The window's pixels: a top-down 32-bit DIB section, one word 0x00RRGGBB per pixel, in a
    // memory DC that presents blit from.
    HDC memoryDc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    HICON bigIcon = nullptr, smallIcon = nullptr;
    bool ownIcons = false;

    // Sleeping: a waitable timer, high-resolution where Windows has them, else an ordinary one
    // with the system's timer at 1 ms.
    HANDLE timer = nullptr;
    bool highResolution = false;
    bool periodSet = false;
    std::uint64_t counterFrequency = 1;

    std::filesystem::path directory;
    std::uint64_t createdAt = 0;
    bool mapped = false;

    std::deque<Event> events;
    std::uint64_t before = ~std::uint64_t{0}; // the pump hands over what arrived before this
    std::uint64_t dispatchedAt = 0;           // when the thread's queue was last emptied
    bool quit = false, quitReported = false;
    std::function<void()> onSessionEnd;

    KeyTranslator keys;
    Scaler scaler;
    ScaleMode scale = ScaleMode::sharp;
    FrameBuffer frame{};  // what the window shows
    DacPalette palette{}; // in which colours
    std::array<std::uint32_t, 256> colours{};
    bool redrawAll = true; // the pixels are new, or the colours changed
    std::uint64_t shown = 0;

    int outputW = 1, outputH = 1;
    bool full = false;
    WINDOWPLACEMENT windowed{}; // to come back to from full screen
    LONG_PTR windowedStyle = 0;

    bool cursorHidden = false;
    bool mouseKnown = false;
    ScreenPoint mouse;
    std::uint8_t buttons = 0;       // as the game was told
    std::uint8_t pressed = 0;       // as the pump has handed over the messages
    std::uint8_t held = 0;          // as the mouse has them, captured while any is down
    bool swallowButtons = false;    // the click that closed the card goes to the card only
    bool resend = false;            // after a freeze: the flags and the mouse again

    WindowTitle title{kName};
    std::string shownTitle = kName;
    HelpCard help;

    ~Impl();
    // Window procedure.
    LRESULT message(UINT msg, WPARAM wp, LPARAM lp);
    void queue(Event e);
    KeyState keyState() const;
    // Hands over one kept message; false when it arrived too late for this pump.
    void deliver(const Event& e, Win32Host& host, HostEvents& sink);

    // Presenting.
    bool resize(int w, int h);
    void mapColours();
    void fillBars();
    void drawChanged(const FrameChanges& c);
    bool blank() const;
    void show(const Changes& changes, const FrameChanges* changed = nullptr);
    void blit(int x, int y, int w, int h);
    void paint();

    void toggleFullScreen();
    void mouseAt(int cx, int cy, HostEvents& sink);
    void updateTitle(std::uint64_t now);
    void turnHelp(HostEvents& sink);
    void closeHelp(HostEvents& sink);
};

} // namespace blockshift::platform::win32

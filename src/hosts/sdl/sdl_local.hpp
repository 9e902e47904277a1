#pragma once
// What the desktop host's files share: the window's state and the steps that keep it, split by
// concern into the window and its settings (sdl_window.cpp), the events and keys
// (sdl_events.cpp) and presenting (sdl_present.cpp).
#include <SDL.h>

#include <time.h>

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/gamepad.hpp"
#include "hosts/common/help_card.hpp"
#include "hosts/common/scaler.hpp"
#include "hosts/sdl/display_connection.hpp"
#include "hosts/sdl/keyboard.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "hosts/common/window_title.hpp"
#include "hosts/sdl/x_upload.hpp"

namespace blockshift::platform::sdl {

constexpr int kWidth = static_cast<int>(kScreenWidth);
constexpr int kHeight = static_cast<int>(kScreenHeight);

// SDL's own upkeep at a pump (a SIGINT or SIGTERM becomes a quit there) happens at least this
// often even while the window system sends nothing.
constexpr std::uint64_t kUpkeepInterval = 250'000'000; // ns
// How long the window may stay unmapped while the program shows only black.
constexpr std::uint64_t kBlankStart = 500'000'000; // ns
// While a game controller is plugged in, a sleep until input wakes this often to read it.
constexpr std::uint64_t kControllerPoll = 25'000'000; // ns
constexpr std::uint64_t kNoticeTime = 2'000'000'000;   // ns a notice stays in the title

constexpr const char* kName = "blockshift";

inline std::uint64_t monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u +
           static_cast<std::uint64_t>(t.tv_nsec);
}

struct SdlHost::Impl {
    SDL_Window* window = nullptr;
    // The window's own pixels (shared memory with the X server, or GDI's bitmap, or a texture
    // where the system has nothing else); `reader` is a renderer on them, to read them back.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* reader = nullptr;
    // On X11 with shared memory the window's pixels are ours instead, sent without a round
    // trip; SDL's surface is not made then.
    std::unique_ptr<XUpload> x;
    bool mapped = false; // the window is shown: it is mapped with its first picture
    std::vector<std::uint8_t> staging; // 32-bit pixels for a surface of another format
    std::filesystem::path directory;
    std::optional<DisplayConnection> connection;
    std::uint64_t lastUpkeep = 0;
    std::uint64_t createdAt = monotonicNow();

    // What the window system sent, with the time it came (the server's time of an input event,
    // else when it was read), for the pumps to hand over in turn.
    struct Arrived {
        std::uint64_t at = 0;
        SDL_Event event{};
        bool destroyed = false; // an SDL_SYSWMEVENT that says the window is gone
    };
    std::deque<Arrived> arrived;
    // The next pump hands over only what came before this (Host::pumpOnlyBefore).
    std::uint64_t handOverBefore = std::numeric_limits<std::uint64_t>::max();
    // The card held the PC still: the next pump tells it the shift flags and the mouse again,
    // since the PC dropped what changed meanwhile.
    bool resendInput = false;
    // The card was opened, turned or closed in this pump: the window shows it (or the game's
    // picture again) at once, since the PC presents nothing while it is held.
    bool ownPicture = false;

    KeyTranslator keys;
    // Every game controller plugged in, as one pad; their events do not come on the display's
    // connection, so SDL is pumped at every pump while one is open.
    std::vector<SDL_GameController*> controllers;
    Gamepad pad;
    PadToEvents padOut;
    std::uint16_t padHeld = 0;
    Scaler scaler;
    ScaleMode scale = ScaleMode::sharp;
    FrameBuffer frame{};  // what the window shows
    DacPalette palette{}; // in which colours
    std::array<std::uint32_t, 256> colours{};
    bool redrawAll = true; // the surface is new, or the colours changed
    bool repaint = true;   // the window system lost what it showed
    std::uint64_t shown = 0;

    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    int windowedW = 1, windowedH = 1; // the size to come back to from full screen

    bool cursorHidden = false;
    bool mouseKnown = false;
    ScreenPoint mouse;
    std::uint8_t buttons = 0;
    bool quitReported = false;

    WindowTitle title{kName};
    std::string shownTitle = kName;
    HelpCard help;
    bool lost = false;

    ~Impl();
    void updateLayout();
    // SDL replaces the window's surface when the window changes size; the renderer on the old
    // one must go with it.
    void dropSurface();
    bool ensureSurface();
    // Whether the window system sent something besides the uploads' completions. A pump comes
    // at every tick and refresh, so a connection with nothing to read costs one poll, not the
    // read, flush and queue scan of the completions' removal.
    bool hasInput();
    void mapColours();
    void drawRect(const ScreenRect& r);
    // Black around the picture; the picture itself is drawn over whole.
    void fillBars();
    // Brings the window up to date with `frame` and `palette`; `changes` are the screen
    // rectangles that differ from what it showed.
    // Redraws only the changed columns of each changed row: the window's pixels keep the rest,
    // and the rectangles sent around them include pixels that stayed as they were.
    void drawChanged(const FrameChanges& c);
    // Every pixel black in its colour.
    bool blank() const;
    void show(const Changes& changes, const FrameChanges* changed = nullptr);
    // Before its first picture the window is hidden only until that picture is drawn.
    bool obscured() const;
    void toggleFullScreen();
    void mouseAt(int wx, int wy, HostEvents& sink);
    void mouseButton(const SDL_MouseButtonEvent& b, HostEvents& sink);
    void reportQuit(HostEvents& sink);
    void updateTitle(std::uint64_t now);
    // The card's key (F10, or a controller's Back): the first page, the next, then closed. The
    // PC stands still while the card is up: the card hides what the game would do.
    void turnHelp(HostEvents& sink);
    // Any other key or a click closes the card, and is the card's alone.
    void closeHelp(HostEvents& sink);
    void resend(HostEvents& sink);
    // SDL's queue into `arrived`, as come at `at`; with reading the connection first.
    void takeEvents(std::uint64_t at);
    void readConnection(std::uint64_t at);
    void handle(const Arrived& a, SdlHost& host, HostEvents& sink);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(SDL_JoystickID id);
    // The controllers' buttons and sticks as they are now, handed to the pad.
    void padChanged(HostEvents& sink);
};

} // namespace blockshift::platform::sdl

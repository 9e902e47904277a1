#include "hosts/sdl/window_setup.hpp"

#include <stdlib.h>

#include <cstdint>
#include <cstring>

namespace blockshift::platform::sdl {

namespace {
// findDisplay's video subsystem, kept for the window.
bool displayFound = false;
} // namespace

std::string whyNoDisplay() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) driver = chosen;
    if (driver && std::strcmp(driver, "x11") == 0)
        if (const std::string why = whyNoX11Display(std::getenv("DISPLAY")); !why.empty())
            return "no display to open a window on: " + why;
    return std::string("no display to open a window on (") + SDL_GetError() + ")";
}

bool shows(const char* driver) {
    // Without a display SDL falls back to drivers that show nothing: a game nobody can see.
    return !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

bool findDisplay(std::string& reason) {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER")) {
        const bool x11 = set("DISPLAY"), wayland = set("WAYLAND_DISPLAY");
        if (!x11 && !wayland) {
            reason = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
            return false;
        }
        if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = whyNoDisplay();
        SDL_Quit();
        return false;
    }
    if (!shows(SDL_GetCurrentVideoDriver())) {
        reason = "no display to open a window on";
        SDL_Quit();
        return false;
    }
    // The display stays open for the window. Closing it would clear the hints, so that SDL
    // chose a driver anew, and an X server whose last client leaves resets, refusing the
    // connections that come meanwhile.
    displayFound = true;
    return true;
}

bool takeFoundDisplay() {
    const bool found = displayFound && SDL_WasInit(SDL_INIT_VIDEO) != 0;
    displayFound = false;
    return found;
}

void nameTheProgram(const char* name, const std::string& appId) {
    SDL_SetHint(SDL_HINT_APP_NAME, name);
    if (!appId.empty()) {
        // SDL 2 reads the window's class on X11 and its app id on Wayland from these, and SDL 2
        // over SDL 3 from the last; one the player set stays.
        setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
        setenv("SDL_APP_ID", appId.c_str(), 0);
    }
}

bool fitsADisplay(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0 && w <= b.w && h <= b.h) return true;
    }
    return false;
}

bool onADisplay(int x, int y, int w) {
    constexpr int kGrip = 48; // pixels of the window's top edge that must be seen
    const SDL_Rect top{x, y, w, kGrip};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b, seen;
        if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_IntersectRect(&top, &b, &seen) &&
            seen.w >= kGrip && seen.h >= kGrip)
            return true;
    }
    return false;
}

// SDL sets one size; on X11 a dock may pick from all of them.
void setIcons(SDL_Window* window, const DisplayConnection& connection,
              const std::vector<WindowIcon>& icons) {
    const WindowIcon* largest = nullptr;
    std::vector<long> cardinals;
    for (const WindowIcon& icon : icons) {
        if (icon.size <= 0 || icon.argb.size() != std::size_t(icon.size) * icon.size) continue;
        if (!largest || icon.size > largest->size) largest = &icon;
        cardinals.push_back(icon.size);
        cardinals.push_back(icon.size);
        cardinals.insert(cardinals.end(), icon.argb.begin(), icon.argb.end());
    }
    if (!largest) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(largest->argb.data()), largest->size, largest->size, 32,
        largest->size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    connection.setIcons(cardinals);
}

} // namespace blockshift::platform::sdl

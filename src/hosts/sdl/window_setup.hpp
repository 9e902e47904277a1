#pragma once
// What the desktop host does around opening its window: whether there is a display at all,
// the program's name for the desktop, where a kept size and place still fit, the icon.
#include <SDL.h>

#include <string>
#include <vector>

#include "hosts/sdl/display_connection.hpp"
#include "hosts/sdl/sdl_host.hpp"

namespace blockshift::platform::sdl {

// SdlHost::findDisplay. On success SDL's video subsystem stays up, on the display found.
bool findDisplay(std::string& reason);
// Whether findDisplay left the display open for the window; true once.
bool takeFoundDisplay();
// The reason for a failed start of SDL's video: the system's, where it can be found.
std::string whyNoDisplay();
// Whether a video driver of SDL shows windows to anyone.
bool shows(const char* driver);

// Before SDL starts: the name SDL gives the program, and the class (X11) and app id (Wayland)
// of its windows, unless the player has chosen one.
void nameTheProgram(const char* name, const std::string& appId);

// Whether a window of w x h fits on some display; a size kept from a larger desktop may not.
bool fitsADisplay(int w, int h);

// Whether enough of a window at (x, y), w wide, lies on some display to take hold of it.
bool onADisplay(int x, int y, int w);

// Every size of the icon for the window.
void setIcons(SDL_Window* window, const DisplayConnection& connection,
              const std::vector<WindowIcon>& icons);

} // namespace blockshift::platform::sdl

#pragma once
// The window's icon: the art generator's drawing, the same as the installed icon theme's.
#include <vector>

#include "hosts/sdl/sdl_host.hpp"

namespace blockshift::app {

// Every size of the icon up to 128 pixels, in the game's colours.
std::vector<platform::sdl::WindowIcon> windowIcons();

} // namespace blockshift::app

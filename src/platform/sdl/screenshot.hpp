#pragma once
// F12: the screen as the player sees it, saved as an indexed PNG in the current palette.
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/host.hpp"

namespace blockshift::platform::sdl {

// "blockshift-YYYYMMDD-HHMMSS.png" for a local time.
std::string screenshotName(const std::tm& local);

// Writes the frame into `directory` under the name of the current local time (with "-2", "-3"
// ... when that name is taken). Returns the file, or an empty path after saying on stderr why
// nothing was written.
std::filesystem::path writeScreenshot(const std::filesystem::path& directory,
                                      const FrameBuffer& frame, const DacPalette& palette);

} // namespace blockshift::platform::sdl

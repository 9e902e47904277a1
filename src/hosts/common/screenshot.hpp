#pragma once
// F12: the screen as the player sees it, saved as an indexed PNG in the current palette.
#include <ctime>
#include <filesystem>
#include <string>

#include "pc/host.hpp"

namespace blockshift::platform::sdl {

// "blockshift-YYYYMMDD-HHMMSS.png" for a local time.
std::string screenshotName(const std::tm& local);

struct Screenshot {
    std::filesystem::path file; // empty when nothing was written
    std::string error;          // why not, in one line naming the file
    std::string reason;         // the same without the file: the system's reason
};

// Writes the frame into `directory` as `name`, or "-2", "-3" ... before its ".png" when that
// name is taken. The file is created new: whatever has the name already (a file, or a link to
// anywhere, dangling or not) stays as it is and is never written through.
Screenshot writeScreenshot(const std::filesystem::path& directory, const std::string& name,
                           const FrameBuffer& frame, const DacPalette& palette);

} // namespace blockshift::platform::sdl

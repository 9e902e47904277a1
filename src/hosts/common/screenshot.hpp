#pragma once
// F12: the screen as the player sees it, saved as an indexed PNG in the current palette.
#include <ctime>
#include <filesystem>
#include <string>

#include "pc/host.hpp"

namespace blockshift::platform {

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

// F12 in a window: the frame written into `directory` under the name of `local`, the time it
// was taken, a failure printed on standard error after `program`'s name; `notice` gets the
// window title's line about it, "screenshot NAME" or "no screenshot: REASON".
Screenshot takeScreenshot(const std::filesystem::path& directory, const std::tm& local,
                          const FrameBuffer& frame, const DacPalette& palette,
                          const char* program, std::string& notice);

} // namespace blockshift::platform

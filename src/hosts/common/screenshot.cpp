/*
 * Names a picture after its local time, writes it as a new PNG and words the outcome for the
 * player. takeScreenshot builds the name, and writeScreenshot looks for a free variant of it. The
 * path it returns, empty on failure, decides which notice is set.
 */
#include "hosts/common/screenshot.hpp"

#include <cstdio>

#include "hosts/common/png_io.hpp"

namespace blockshift::platform {

std::string screenshotName(const std::tm& local) {
    char buf[64];
    std::strftime(buf, sizeof buf, "blockshift-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

Screenshot writeScreenshot(const std::filesystem::path& directory, const std::string& name,
                           const FrameBuffer& frame, const DacPalette& palette) {
    // The name is predictable, so anyone who can write to the folder may have put something
    // there under it: only a name this call creates is written to.
    const std::string stem = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
    std::filesystem::path file = directory / name;
    bool taken = false;
    std::string error = writeNewIndexedPng(file, frame, palette, &taken);
    // With a.png taken, the tries go from a-2.png up to a-999.png; a result that leaves taken
    // false ends them. If every name is taken, the last error is returned.
    for (int n = 2; taken && n < 1000; ++n) {
        file = directory / (stem + "-" + std::to_string(n) + ".png");
        error = writeNewIndexedPng(file, frame, palette, &taken);
    }
    if (error.empty()) return {file, {}, {}};
    const std::string prefix = file.string() + ": ";
    // An error that does not begin with the path serves whole as the reason.
    return {{}, error, error.starts_with(prefix) ? error.substr(prefix.size()) : error};
}

Screenshot takeScreenshot(const std::filesystem::path& directory, const std::tm& local,
                          const FrameBuffer& frame, const DacPalette& palette,
                          const char* program, std::string& notice) {
    const Screenshot shot = writeScreenshot(directory, screenshotName(local), frame, palette);
    if (shot.file.empty()) {
        std::fprintf(stderr, "%s: no screenshot: %s\n", program, shot.error.c_str());
        notice = "no screenshot: " + shot.reason;
    } else {
        // u8string gives UTF-8 whatever the native encoding of paths is, and the name includes any
        // added number.
        const std::u8string name = shot.file.filename().u8string();
        notice = "screenshot " + std::string(name.begin(), name.end());
    }
    return shot;
}

} // namespace blockshift::platform

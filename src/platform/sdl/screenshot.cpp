/*
 * Saves a frame as a PNG named after the local time, without throwing when the check for a taken
 * name fails.
 */
#include "platform/sdl/screenshot.hpp"

#include <cstdio>

#include "platform/headless/png_io.hpp"

namespace blockshift::platform::sdl {

std::string screenshotName(const std::tm& local) {
    char buf[64];
    std::strftime(buf, sizeof buf, "blockshift-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

std::filesystem::path writeScreenshot(const std::filesystem::path& directory,
                                      const FrameBuffer& frame, const DacPalette& palette) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const std::string name = screenshotName(local);
    std::filesystem::path file = directory / name;
    std::error_code ec;
    // The suffix is cut from name, not from file, so numbers do not pile up: x.png, x-2.png,
    // x-3.png. An error in exists() counts as "not there" and ends the search, leaving the write
    // to report the problem.
    for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n) {
        file = directory / (name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png");
    }
    const std::string error = writeIndexedPng(file, frame, palette);
    if (!error.empty()) {
        std::fprintf(stderr, "blockshift: no screenshot: %s\n", error.c_str());
        return {};
    }
    return file;
}

} // namespace blockshift::platform::sdl

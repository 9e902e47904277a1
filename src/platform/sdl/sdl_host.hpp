#pragma once
// The desktop host: one resizable window on SDL2 that shows the PC's screen at the shape of a
// VGA monitor, and the keyboard and mouse of the desktop as the BIOS and the mouse driver give
// them. Between yield points it sleeps on the monotonic clock; what the window system sends
// meanwhile waits on the display connection for the next pump.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.hpp"
#include "platform/letterbox.hpp"

namespace blockshift::platform::sdl {

struct WindowOptions {
    // Window size in screen coordinates; 0 picks the largest whole vertical scale that fits the
    // desktop.
    int width = 0;
    int height = 0;
    std::filesystem::path directory; // empty: the process's current directory
    bool fullScreen = false;         // starts in full screen on the desktop's display
};

class SdlHost final : public Host {
  public:
    // Null, with a one-line reason, when there is no display to open a window on. Only one
    // host exists at a time: it owns SDL's video subsystem.
    static std::unique_ptr<SdlHost> create(std::string& reason, const WindowOptions& options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    std::uint64_t now() override;
    void sleepUntil(std::uint64_t when) override;
    void pump(HostEvents& sink) override;
    bool hasMouse() const override { return true; }
    void present(const Frame& frame) override;
    std::filesystem::path directory() const override;
    FileSystem& fileSystem() override; // replaces save files durably (synced)

    // --- For tests and the benchmark.
    // Where the picture lies, in the window's pixels.
    PixelRect picture() const;
    // The window's pixels as the last present left them, read back through a renderer on
    // them: width * height pixels, 0xRRGGBB.
    std::vector<std::uint32_t> readBack(int& width, int& height);
    // Pictures actually drawn and shown (a refresh with nothing new shows nothing).
    std::uint64_t shownFrames() const;
    bool fullScreen() const;
    std::uint32_t windowId() const; // SDL's id of the window
    void setHidden(bool hidden);    // unmaps the window, or maps it again
    std::string videoDriver() const;
    // F12: writes the last presented frame as an indexed PNG into directory(); returns the file,
    // or an empty path when it could not be written.
    std::filesystem::path saveScreenshot();
    // The same frame as an indexed PNG at `file`; empty string on success, else the reason.
    std::string saveScreenshot(const std::filesystem::path& file);

  private:
    struct Impl;
    explicit SdlHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The factory the program calls.
inline std::unique_ptr<SdlHost> createSdlHost(std::string& reason,
                                              const WindowOptions& options = {}) {
    return SdlHost::create(reason, options);
}

} // namespace blockshift::platform::sdl

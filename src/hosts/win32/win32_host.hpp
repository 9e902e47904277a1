#pragma once
// The Windows host: one resizable Win32 window that shows the PC's screen at the shape of a
// VGA monitor, and the keyboard and mouse as the BIOS and the mouse driver give them. Between
// yield points it sleeps on a waitable timer and wakes for the window's messages, which wait in
// the thread's queue for the next pump. No Windows header here: the programs' mains see only
// this.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/host.hpp"
#include "hosts/common/letterbox.hpp"

namespace blockshift::platform::win32 {

// One size of the window's icon: size x size pixels, row by row, 0xAARRGGBB.
struct WindowIcon {
    int size = 0;
    std::vector<std::uint32_t> argb{};
};

struct WindowOptions {
    // The window's outer size in pixels; 0 picks the largest whole vertical scale that fits the
    // work area, and so does a size larger than every monitor.
    int width = 0;
    int height = 0;
    std::filesystem::path directory{}; // empty: the process's current directory
    bool fullScreen = false;           // starts in full screen on its monitor
    ScaleMode scale = ScaleMode::sharp; // how the picture fills the window (letterbox.hpp)
    // Where the window's top-left corner goes; none, or a place off every monitor, centres it.
    std::optional<int> x{}, y{};
    // The icons when the executable has none of its own (resource 1), every size a shell
    // may pick from.
    std::vector<WindowIcon> icons{};
    std::string hint{}; // said in the title until the controls card is opened
    // Called from the window procedure when Windows ends the session (log off, shut down): the
    // process ends when it returns, so it finishes what must be finished (a recording, the
    // window's settings) at once. The program stands at a yield point meanwhile.
    std::function<void()> onSessionEnd{};
};

// The window as it is now, to open it again the same way.
struct WindowPlace {
    int x = 0, y = 0;          // the top-left corner when not in full screen
    int width = 0, height = 0; // the outer size when not in full screen
    bool fullScreen = false;
};

class Win32Host final : public Host {
  public:
    // Null, with a one-line reason, when no window could be made. Only one host exists at a
    // time.
    static std::unique_ptr<Win32Host> create(std::string& reason, const WindowOptions& options = {});
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    std::uint64_t now() override;
    void sleepUntil(std::uint64_t when) override;
    bool wakesOnInput() const override { return true; }
    bool sleepUntilInput(std::uint64_t when) override;
    void pump(HostEvents& sink) override;
    void pumpOnlyBefore(std::uint64_t when) override;
    bool hasMouse() const override { return true; }
    void present(const Frame& frame) override;
    std::filesystem::path directory() const override;
    FileSystem& fileSystem() override;

    // --- For the program, tests and the benchmark.
    PixelRect picture() const;     // where the picture lies in the window's client area
    std::uint64_t shownFrames() const; // pictures actually drawn and shown
    bool fullScreen() const;
    WindowPlace place() const;
    std::string title() const; // as the window shows it now, UTF-8
    // The timer's kind: "high-resolution" or "timeBeginPeriod(1)".
    std::string timerKind() const;
    // F12: writes the last presented frame (the game's, without the controls card) as an
    // indexed PNG into directory(), and says in the title for two seconds which file it wrote
    // or why it wrote none. Returns the file, or an empty path.
    std::filesystem::path saveScreenshot();
    // The same frame as an indexed PNG at `file`; empty string on success, else the reason.
    std::string saveScreenshot(const std::filesystem::path& file);

    // The state the host's own files share (win32_local.hpp).
    struct Impl;

  private:
    explicit Win32Host(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace blockshift::platform::win32

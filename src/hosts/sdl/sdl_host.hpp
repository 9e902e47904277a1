#pragma once
// The desktop host: one resizable window on SDL2 that shows the PC's screen at the shape of a
// VGA monitor, and the keyboard and mouse of the desktop as the BIOS and the mouse driver give
// them. Between yield points it sleeps on the monotonic clock; what the window system sends
// meanwhile waits on the display connection for the next pump.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/host.hpp"
#include "hosts/common/letterbox.hpp"

namespace blockshift::platform::sdl {

// One size of the window's icon: size x size pixels, row by row, 0xAARRGGBB.
struct WindowIcon {
    int size = 0;
    std::vector<std::uint32_t> argb{};
};

struct WindowOptions {
    // Window size in screen coordinates; 0 picks the largest whole vertical scale that fits the
    // desktop, and so does a size larger than every display.
    int width = 0;
    int height = 0;
    std::filesystem::path directory{}; // empty: the process's current directory
    bool fullScreen = false;           // starts in full screen on the desktop's display
    // Where the window's top-left corner goes (its frame's, under a window manager that draws
    // one); none, or a place off every display, centres it.
    std::optional<int> x{}, y{};
    // The desktop's name for the program, which its launcher and its window share (WM_CLASS on
    // X11, the app id on Wayland); empty leaves SDL's.
    std::string appId{};
    std::vector<WindowIcon> icons{}; // every size a dock may pick from
    std::string hint{};              // said in the title until the controls card is opened
    ScaleMode scale = ScaleMode::sharp;
};

// The window as it is now, to open it again the same way.
struct WindowPlace {
    // The top-left corner of the window's frame where the window manager draws one, else of
    // the window: where a window opened with WindowOptions::x and y comes. Meaningful only
    // when `placed`.
    int x = 0, y = 0;
    bool placed = false;       // the window system lets a window know and choose its place
    int width = 0, height = 0; // when not in full screen
    bool fullScreen = false;
};

class SdlHost final : public Host {
  public:
    // Whether a window can be opened at all, asked before anything else is done; false with
    // the reason in one line. Only the display the environment names is tried, so no other
    // window system's library speaks up first. The display found stays open for create(),
    // whose window goes to it; `appId` is its options' (SDL reads it as the display opens).
    static bool findDisplay(std::string& reason, const std::string& appId = {});

    // Null, with a one-line reason, when there is no display to open a window on. Only one
    // host exists at a time: it owns SDL's video subsystem.
    static std::unique_ptr<SdlHost> create(std::string& reason, const WindowOptions& options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    std::uint64_t now() override;
    void sleepUntil(std::uint64_t when) override;
    bool wakesOnInput() const override;
    bool sleepUntilInput(std::uint64_t when) override;
    void pump(HostEvents& sink) override;
    void pumpOnlyBefore(std::uint64_t when) override;
    bool hasMouse() const override { return true; }
    void present(const Frame& frame) override;
    std::filesystem::path directory() const override;
    FileSystem& fileSystem() override; // replaces save files durably (synced)

    // --- For tests and the benchmark.
    // Where the picture lies, in the window's pixels, and how it is scaled there.
    PixelRect picture() const;
    ScaleMode scaleMode() const;
    // The window's pixels as the last present left them, read back through a renderer on
    // them: width * height pixels, 0xRRGGBB.
    std::vector<std::uint32_t> readBack(int& width, int& height);
    // Pictures actually drawn and shown (a refresh with nothing new shows nothing).
    std::uint64_t shownFrames() const;
    bool fullScreen() const;
    WindowPlace place() const;
    std::string title() const;      // as the window shows it now
    bool windowLost() const;        // another client of the display destroyed the window
    std::uint32_t windowId() const; // SDL's id of the window
    // Unmaps the window, or maps it (again, or before the first picture, which would map it).
    void setHidden(bool hidden);
    std::string videoDriver() const;
    // F12: writes the last presented frame (the game's, without the controls card) as an indexed
    // PNG into directory(), and says in the
    // title for two seconds which file it wrote or why it wrote none. Returns the file, or an
    // empty path when it could not be written.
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

#pragma once
// What a host (desktop window, headless test host, browser) gives the PC model.
#include <array>
#include <cstdint>
#include <filesystem>

#include "data/types.hpp"
#include "platform/file_system.hpp"

namespace blockshift::platform {

// One keystroke as the BIOS keyboard buffer holds it: PC set-1 scan code and character code
// (0 for function and cursor keys).
struct KeyStroke {
    std::uint8_t scan = 0;
    std::uint8_t ch = 0;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// 256 DAC entries of red, green, blue, six bits each (0 to 63).
using DacPalette = std::array<std::uint8_t, 768>;

// Receives what the host saw since the last pump, in the order it happened.
class HostEvents {
public:
    virtual ~HostEvents() = default;
    virtual void onKeyStroke(KeyStroke key) = 0;          // a press or a typematic repeat
    virtual void onShiftFlags(std::uint8_t flags) = 0;    // BIOS bits: 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt
    virtual void onMouseMoved(int x, int y) = 0;          // screen pixels; may lie outside 0..319 x 0..199
    virtual void onMouseButtons(std::uint8_t buttons) = 0; // bit 0 left, bit 1 right
    virtual void onCtrlBreak() = 0;
    virtual void onQuit() = 0;                            // the window was closed: end at once

    // Keystrokes that have entered the BIOS buffer, and that the program has taken out of it,
    // since the start; a host that holds Shift down for one keystroke watches them.
    virtual std::uint64_t keyStrokesQueued() const { return 0; }
    virtual std::uint64_t keyStrokesTaken() const { return 0; }
};

class Host {
public:
    virtual ~Host() = default;
    // Monotonic time in nanoseconds.
    virtual std::uint64_t now() = 0;
    // Sleeps until `when` or until a host event arrives, whichever comes first.
    virtual void sleepUntil(std::uint64_t when) = 0;
    virtual void pump(HostEvents& sink) = 0;
    virtual bool hasMouse() const = 0;
    // Called at a display refresh; `changed` is false when neither the frame buffer nor the
    // palette changed since the last call, so a host may skip the upload.
    virtual void present(const FrameBuffer& frame, const DacPalette& palette, bool changed) = 0;
    // The program's current directory: its pictures and save files.
    virtual std::filesystem::path directory() const = 0;
    // Where the DOS files are read and replaced; by default standardFileSystem(), which
    // flushes but cannot sync. The POSIX hosts give posixFileSystem().
    virtual FileSystem& fileSystem();
};

} // namespace blockshift::platform

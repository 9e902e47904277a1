#pragma once
// A host without a screen or a clock of its own, for tests, tools and the scripted runner.
// Time is virtual, in whole nanoseconds: it stands still while the program computes and jumps
// straight to the next due tick or refresh whenever the program sleeps. Input is scheduled by
// refresh number, so the same script always gives the same frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pc/host.hpp"
#include "pc/shift_hold.hpp"

namespace blockshift::platform {

class HeadlessHost : public Host {
  public:
    using Action = std::function<void(HostEvents&)>;
    using PresentListener = std::function<void(std::uint64_t refresh, const FrameBuffer& frame,
                                               const DacPalette& palette, bool changed)>;

    // `directory` is the program's current directory; `mouse` whether a mouse driver answers.
    explicit HeadlessHost(std::filesystem::path directory, bool mouse = true);

    // --- Scheduled input. An action for refresh R runs inside the first pump at which R
    // refreshes have been presented (R = 0: the first pump of all), in the order scheduled.
    void at(std::uint64_t refresh, Action action);
    void key(std::uint64_t refresh, KeyStroke key);
    // Replaces the shift flags that stay held (BIOS bits: 0 right Shift, 1 left Shift, 2 Ctrl,
    // 3 Alt).
    void shiftFlags(std::uint64_t refresh, std::uint8_t flags);
    // `flags` go down with the keystroke and come up at the first pump after the program has
    // taken that keystroke from the keyboard buffer, so that the shift flags read with it show
    // them; if the buffer was full and dropped it, at the next pump.
    void keyWithShift(std::uint64_t refresh, KeyStroke key, std::uint8_t flags);
    void mouseMove(std::uint64_t refresh, int x, int y);
    void mouseButtons(std::uint64_t refresh, std::uint8_t buttons); // bit 0 left, bit 1 right
    void ctrlBreak(std::uint64_t refresh);
    // At refresh R the host reports quit: the program's current yield point throws HostStop.
    void refreshLimit(std::uint64_t refresh);
    // Scheduled actions that have not run yet.
    std::size_t pending() const { return schedule_.size(); }

    // --- Captures. The host looks at the picture only for these: a present that nothing
    // asks about costs nothing.
    std::uint64_t presented() const { return presented_; }
    // From now on, lastFrame() and lastPalette() follow the presents.
    void keepLastFrame() {
        keepLast_ = true;
        lastIsWhole_ = false;
    }
    // What the last present showed (all 0 before the first, or before keepLastFrame()).
    const FrameBuffer& lastFrame() const { return frame_; }
    const DacPalette& lastPalette() const { return palette_; }
    // Called at every present, after lastFrame() has been updated; `changed` tells whether the
    // frame or the palette differs from the last present that anything looked at.
    void onPresent(PresentListener listener) { listeners_.push_back(std::move(listener)); }

    // --- Time, for tests: the clock moves on by `ns` without a yield point, like a stall.
    void advance(std::uint64_t ns) { now_ += ns; }

    // --- Host
    std::uint64_t now() override { return now_; }
    void sleepUntil(std::uint64_t when) override;
    void pump(HostEvents& sink) override;
    bool hasMouse() const override { return mouse_; }
    void present(const Frame& frame) override;
    std::filesystem::path directory() const override { return directory_; }
    FileSystem& fileSystem() override;

  private:
    std::filesystem::path directory_;
    bool mouse_;
    std::uint64_t now_ = 0;
    std::uint64_t presented_ = 0;
    std::multimap<std::uint64_t, Action> schedule_; // equal keys keep their insertion order
    ShiftHold shiftHold_;
    bool keepLast_ = false;
    bool lastIsWhole_ = false; // frame_ is a present's whole picture, so changes keep it
    FrameBuffer frame_{};
    DacPalette palette_{};
    std::vector<PresentListener> listeners_;
};

} // namespace blockshift::platform

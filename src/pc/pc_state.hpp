#pragma once
// The inside of platform::Pc, shared by its source files.
#include <array>
#include <cstdint>

#include "pc/pc.hpp"

namespace blockshift::platform {

struct Pc::State {
    // Time: both schedules count from `origin` on the host clock.
    std::uint64_t origin = 0;
    // While the host holds the PC frozen: since when, on the host clock. The time it stood
    // still is added to `origin` when it goes on.
    bool frozen = false;
    std::uint64_t frozenAt = 0;
    std::uint64_t ticks = 0;       // ticks delivered
    std::uint64_t refreshSlot = 0; // the latest refresh of the schedule that has been seen
    std::uint64_t refreshes = 0;   // refreshes presented
    bool hostEvent = false;        // an event arrived in the current pump
    bool pumpDue = true;           // a due item ran since the last pump (or none has been)
    bool quit = false;
    // On a host that wakes on input, in ns since `origin`: when the latest sleep ended (the
    // items due by then were slept past on purpose, so no slot of them is a stall), and when
    // the latest that input ended came (the pumps of the items due by then get none of the
    // host's input, which came after them).
    std::uint64_t sleptTo = 0;
    std::uint64_t inputAt = 0;
    bool inputWaits = false; // a sleep ended on input that no pump has taken yet
    // The refresh count when the picture last changed or input came, and whether the host
    // looked at the latest refresh's picture at all.
    std::uint64_t stillSince = 0;
    bool looked = false;

    Journal* journal = nullptr; // records or replays the yield steps' input

    std::array<Vector, 256> vectors{};

    // Video. `shown` is the picture the host last asked the changes of.
    std::uint8_t mode = kTextMode;
    FrameBuffer frame{};
    DacPalette palette{};
    FrameHistory shown;
    std::uint8_t dacIndex = 0;
    std::uint8_t dacComponent = 0; // 0 red, 1 green, 2 blue
    PortWatcher portWatcher = nullptr;
    void* portWatcherContext = nullptr;

    // The BIOS keyboard buffer: a ring of 15 keystrokes, as in the BIOS data area.
    std::array<KeyStroke, 15> keys{};
    std::uint8_t keyHead = 0;
    std::uint8_t keyCount = 0;
    std::uint8_t shift = 0;
    std::uint64_t keysQueued = 0;
    std::uint64_t keysTaken = 0;

    // The mouse driver, in screen pixels. The host's position is absolute; function 4 moves
    // the driver's position until the host reports the next move.
    std::uint16_t mouseX = 160, mouseY = 100;
    std::uint16_t minX = 0, maxX = kScreenWidth - 1;
    std::uint16_t minY = 0, maxY = kScreenHeight - 1;
    std::uint8_t buttons = 0;
    // A button pressed and released between two polls (a tap, or a click faster than a frame)
    // is still reported down by every function 3 call up to the next yield point after the
    // first that saw it, so a game that polls once a frame never loses a click; unseen, it
    // expires once two refreshes have passed since it came.
    std::uint8_t unseenPresses = 0;
    bool pressesSeen = false;
    std::uint64_t latchedAtRefresh = 0;

    // DOS handles 5 and up (0 to 4 are the standard devices).
    struct Handle {
        bool open = false;
        bool writing = false;
        bool failed = false; // a write fell short: the close must not replace the file
        int id = -1;
    };
    static constexpr std::uint16_t kFirstHandle = 5;
    std::array<Handle, 8> handles{};

    Handle* handle(std::uint16_t number) {
        if (number < kFirstHandle) return nullptr;
        const std::size_t slot = number - kFirstHandle;
        return slot < handles.size() && handles[slot].open ? &handles[slot] : nullptr;
    }
    int freeHandle() const {
        for (std::size_t i = 0; i < handles.size(); ++i)
            if (!handles[i].open) return static_cast<int>(i);
        return -1;
    }
};

} // namespace blockshift::platform

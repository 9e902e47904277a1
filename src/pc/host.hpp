#pragma once
// What a host (desktop window, headless test host, browser) gives the PC model.
#include <array>
#include <cstdint>
#include <filesystem>

#include "data/types.hpp"
#include "pc/file_system.hpp"
#include "pc/frame.hpp"

namespace blockshift::platform {

// One keystroke as the BIOS keyboard buffer holds it: PC set-1 scan code and character code
// (0 for function and cursor keys).
struct KeyStroke {
    std::uint8_t scan = 0;
    std::uint8_t ch = 0;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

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
    // The host shows something of its own over the game (the controls card), or the page with
    // a game under way was hidden: the PC stands still from this pump on, with no tick, no
    // refresh and no input for the game, until a pump says it goes on; the game's timeline then
    // goes on as if no time had passed. A host hands over no game input while it holds the PC
    // frozen (what closes the card is the card's), and a keystroke that also freezes it (F10)
    // is handed over first.
    virtual void onFreeze(bool frozen) { (void)frozen; }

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
    // Sleeps until `when`. Events that come meanwhile wait for the next pump.
    virtual void sleepUntil(std::uint64_t when) = 0;
    // A host on the real clock that can wait for its input says so; the PC may then sleep
    // through due ticks and, while the picture stays as it is, through refreshes, and runs them
    // in their order when it wakes. A host whose clock is its own (the headless one) leaves it.
    virtual bool wakesOnInput() const { return false; }
    // Sleeps until `when` or until input comes, whichever is first, and at once when input
    // waits already; true when input (or anything else that wants a pump) ended it.
    virtual bool sleepUntilInput(std::uint64_t when) {
        sleepUntil(when);
        return false;
    }
    virtual void pump(HostEvents& sink) = 0;
    // The next pump hands over only what arrived before `when` (host clock, ns): the item the
    // PC runs next is due then, and input that came later belongs to the item after it, as on a
    // PC whose interrupts come in the order of their times. The rest waits for the next pump. A
    // host that keeps no arrival times hands over everything it has.
    virtual void pumpOnlyBefore(std::uint64_t when) { (void)when; }
    virtual bool hasMouse() const = 0;
    // Called at every display refresh. A host that shows the picture asks frame.changes() for
    // what to upload; one that is not showing it (a hidden window) need not look at all.
    virtual void present(const Frame& frame) = 0;
    // The program's current directory: its pictures and save files.
    virtual std::filesystem::path directory() const = 0;
    // Where the DOS files are read and replaced; by default standardFileSystem(), which
    // flushes but cannot sync. The POSIX hosts give posixFileSystem().
    virtual FileSystem& fileSystem();
};

} // namespace blockshift::platform

#pragma once
// What the page's event handlers saw between two pumps, kept in order: the page delivers events
// while the program sleeps, and the PC model takes them in only at its yield points.
#include <cstdint>
#include <vector>

#include "pc/host.hpp"
#include "pc/shift_hold.hpp"

namespace blockshift::platform::web {

class EventQueue {
  public:
    // `shiftFlags` are the BIOS shift flags down with the keystroke.
    void keyStroke(KeyStroke key, std::uint8_t shiftFlags);
    void shiftFlags(std::uint8_t flags);
    void mouseMoved(int x, int y);
    // The same, left out when the pointer was last sent there.
    void mouseMovedOnce(int x, int y);
    // Where the pointer was last sent, (0, 0) before any move.
    int lastX() const { return lastX_; }
    int lastY() const { return lastY_; }
    void mouseButtons(std::uint8_t buttons);
    void ctrlBreak();

    // Hands everything over, oldest first; the Shift bits down with a keystroke stay down until
    // the program has taken it.
    void deliver(HostEvents& sink);
    bool empty() const { return events_.empty(); }

  private:
    struct Event {
        enum class Kind : std::uint8_t { key, shift, move, buttons, ctrlBreak } kind;
        KeyStroke key{};
        std::uint8_t flags = 0; // key: shift flags with it; shift: the flags; buttons: the bits
        int x = 0, y = 0;
    };

    std::vector<Event> events_;
    ShiftHold shift_{ShiftHold::Input::keyboard};
    int lastX_ = 0, lastY_ = 0;
    bool moved_ = false;
};

} // namespace blockshift::platform::web

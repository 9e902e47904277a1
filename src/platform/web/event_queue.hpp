#pragma once
// What the page's event handlers saw between two pumps, kept in order: the page delivers events
// while the program sleeps, and the PC model takes them in only at its yield points.
#include <cstdint>
#include <vector>

#include "platform/host.hpp"

namespace blockshift::platform::web {

class EventQueue {
  public:
    // `shiftFlags` are the BIOS shift flags down with the keystroke.
    void keyStroke(KeyStroke key, std::uint8_t shiftFlags);
    void shiftFlags(std::uint8_t flags);
    void mouseMoved(int x, int y);
    void mouseButtons(std::uint8_t buttons);
    void ctrlBreak();

    // Hands everything over, oldest first. The program reads the shift flags when its tick
    // handler takes a keystroke from the buffer, which may come after a quick Shift+key has
    // been let go; so the Shift bits down with a keystroke stay down until it has been taken.
    void deliver(HostEvents& sink);
    bool empty() const { return events_.empty(); }

  private:
    struct Event {
        enum class Kind : std::uint8_t { key, shift, move, buttons, ctrlBreak } kind;
        KeyStroke key{};
        std::uint8_t flags = 0; // key: shift flags with it; shift: the flags; buttons: the bits
        int x = 0, y = 0;
    };
    void report(HostEvents& sink);

    std::vector<Event> events_;
    std::uint8_t flags_ = 0;     // as last queued
    std::uint8_t heldShift_ = 0; // Shift bits kept down for a keystroke not yet taken
    std::uint64_t heldFor_ = 0;  // that keystroke's number among those the buffer took
    int lastReported_ = -1;
};

} // namespace blockshift::platform::web

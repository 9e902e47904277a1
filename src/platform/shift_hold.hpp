#pragma once
// Shift flags of scripted input: flags held throughout, and flags that go down with one
// keystroke and come up at the first pump after the program has taken that keystroke from the
// keyboard buffer, so that the shift flags read with it show them (if the buffer was full and
// dropped it, at the next pump).
#include <cstdint>
#include <vector>

#include "platform/host.hpp"

namespace blockshift::platform {

class ShiftHold {
  public:
    // Replaces the flags held throughout.
    void hold(std::uint8_t flags, HostEvents& sink);
    void keyWithShift(KeyStroke key, std::uint8_t flags, HostEvents& sink);
    // At the start of every pump.
    void release(HostEvents& sink);

  private:
    struct Held {
        std::uint64_t keyNumber; // the keystroke's place among those the buffer took, from 1
        std::uint8_t flags;
        bool dropped;
    };
    std::uint8_t current() const;

    std::uint8_t held_ = 0;
    std::vector<Held> keys_;
};

} // namespace blockshift::platform

#pragma once
// Shift flags as the program must read them: flags held throughout, and flags that go down with
// one keystroke and come up at the first pump after the program has taken that keystroke from
// the keyboard buffer, so that the shift flags read with it show them (if the buffer was full
// and dropped it, at the next pump). The program reads the flags when its tick handler takes a
// keystroke, which may be after a quick Shift+key has been let go.
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/host.hpp"

namespace blockshift::platform {

class ShiftHold {
  public:
    // Every report is an event to the program: it ends an idle early, and a recording keeps it.
    // Scripted input tells the flags at every hold and keystroke, as the script gives them, and
    // lets go of a keystroke the full buffer dropped at the next pump like any other. A host's
    // keyboard, whose every key event holds the flags again, tells them only when what the
    // program would read changes (and once at its first pump), and a dropped keystroke holds
    // nothing.
    enum class Input { script, keyboard };
    explicit ShiftHold(Input input = Input::script) : input_(input) {}

    // Replaces the flags held throughout.
    void hold(std::uint8_t flags, HostEvents& sink);
    // `flags`: the Shift bits to keep down until the program has taken `key`.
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
    void report(HostEvents& sink);

    Input input_;
    std::optional<std::uint8_t> reported_;
    std::uint8_t held_ = 0;
    std::vector<Held> keys_;
};

} // namespace blockshift::platform

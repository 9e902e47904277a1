#pragma once
// A game controller as the keyboard the game knows: the d-pad and the left stick are the cursor
// keys, with the PC keyboard's typematic repeat while one is held; A is Space, B is Esc, Start
// is `p`, and a shoulder button held is the left Shift for the cursor keys pressed meanwhile.
// Back (Select) is the host's controls card. Nothing reaches the game but keystrokes it knows.
// The host folds its controllers' buttons and sticks into one set of buttons and hands it over
// whenever it changes; what a controller does is the same on every host.
#include <cstdint>
#include <optional>

#include "pc/host.hpp"
#include "pc/shift_hold.hpp"

namespace blockshift::platform {

struct PadButtons {
    static constexpr std::uint16_t up = 1 << 0, down = 1 << 1, left = 1 << 2, right = 1 << 3,
                                   a = 1 << 4, b = 1 << 5, shoulder = 1 << 6, start = 1 << 7,
                                   back = 1 << 8;
    static constexpr std::uint16_t directions = up | down | left | right;
};

// A stick's position as a direction: beyond a third of its travel, the axis it is further along
// wins, so a stick pushed a little off straight still moves along a line. Axes run -32768 to
// 32767, right and down positive.
std::uint16_t stickDirection(int x, int y);

// Where a pad's keystrokes go: `shiftFlags` are the Shift bits to hold down until the game has
// taken the keystroke (0 for none).
class PadOutput {
  public:
    virtual ~PadOutput() = default;
    virtual void key(KeyStroke key, std::uint8_t shiftFlags) = 0;
};

// For a host that hands its events straight to the PC at a pump: the Shift of a keystroke is
// let go at the first pump after the game has taken it.
class PadToEvents final : public PadOutput {
  public:
    void key(KeyStroke key, std::uint8_t shiftFlags) override;
    // At the start of every pump, with the PC's events.
    void pump(HostEvents& sink);
    void use(HostEvents& sink) { sink_ = &sink; }

  private:
    HostEvents* sink_ = nullptr;
    ShiftHold shift_{ShiftHold::Input::keyboard};
    bool shifted_ = false; // only a pad that has held Shift ever tells the flags
};

class Gamepad {
  public:
    // The PC keyboard's typematic defaults: 500 ms before the first repeat, then 10.9 a second.
    static constexpr std::uint64_t kRepeatDelay = 500'000'000;  // ns
    static constexpr std::uint64_t kRepeatInterval = 91'700'000; // ns

    enum class Action { none, card };

    // The buttons held now, at `now` (host clock, ns). Every newly pressed button gives its
    // keystroke; Back gives Action::card for the host to show its card. The first press of all
    // is also the keyboard's answer to the game's question of the pointing device (`k`), which
    // no other moment of the game reads as anything but a key it ignores.
    Action update(std::uint16_t held, std::uint64_t now, PadOutput& out);
    // At every pump: the repeats of a held direction that have come due by `now`.
    void refresh(std::uint64_t now, PadOutput& out);
    // When the next repeat is due, if a direction is held: a host that sleeps until input wakes
    // for it.
    std::optional<std::uint64_t> nextRepeat() const;

  private:
    void press(std::uint16_t button, PadOutput& out);

    std::uint16_t held_ = 0;
    std::uint16_t repeating_ = 0; // the direction that repeats: the latest pressed
    std::uint64_t repeatAt_ = 0;
    bool answered_ = false;
};

} // namespace blockshift::platform

/*
 * Turns changes in the set of held buttons into keystrokes. Gamepad::update() compares the new set
 * with the last one and sends what was newly pressed through press(); a direction also starts a
 * timer, from which refresh() repeats it. Keystrokes leave through a PadOutput. PadToEvents is the
 * one that passes them to a HostEvents sink, which use() or pump() must have set before the first
 * key().
 */
#include "hosts/common/gamepad.hpp"

#include <algorithm>
#include <cstdlib>

#include "pc/bios_keys.hpp"
#include "pc/key_text.hpp"

namespace blockshift::platform {

namespace {

constexpr int kStickThreshold = 32768 / 3;
constexpr std::uint8_t kLeftShift = 0x02;

// The grey cursor keys, as the keyboard's host gives them.
KeyStroke cursorKey(std::uint16_t direction, bool shift) {
    const std::uint8_t scan = direction == PadButtons::up     ? 0x48
                              : direction == PadButtons::down ? 0x50
                              : direction == PadButtons::left ? 0x4B
                                                              : 0x4D;
    // Without a table entry the word is the scan code over a zero character: 0x48 gives 0x4800,
    // returned as {0x48, 0}.
    const BiosKey* key = biosKeyOf({scan, true});
    KeyPress press;
    press.shift = shift;
    const BiosWord word = key ? biosWordOf(*key, press) : BiosWord(scan << 8);
    return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
}

KeyStroke letterKey(char letter) {
    return {usScanOf(static_cast<char32_t>(letter)), static_cast<std::uint8_t>(letter)};
}

} // namespace

std::uint16_t stickDirection(int x, int y) {
    const int ax = std::abs(x), ay = std::abs(y);
    if (std::max(ax, ay) < kStickThreshold) return 0;
    if (ax >= ay) return x < 0 ? PadButtons::left : PadButtons::right;
    return y < 0 ? PadButtons::up : PadButtons::down;
}

void PadToEvents::key(KeyStroke key, std::uint8_t shiftFlags) {
    if (shiftFlags == 0) {
        sink_->onKeyStroke(key);
        return;
    }
    // Stays set from here on, so later pumps go on calling release().
    shifted_ = true;
    shift_.keyWithShift(key, shiftFlags, *sink_);
}

void PadToEvents::pump(HostEvents& sink) {
    sink_ = &sink;
    if (shifted_) shift_.release(sink);
}

void Gamepad::press(std::uint16_t button, PadOutput& out) {
    // The answer goes out ahead of the button's own keystroke. Back and the shoulder do not reach
    // press(), so they leave it unsent.
    if (!answered_) {
        answered_ = true;
        out.key(letterKey('k'), 0);
    }
    switch (button) {
    case PadButtons::a:
        out.key({0x39, ' '}, 0);
        break;
    case PadButtons::b:
        out.key({0x01, 0x1B}, 0);
        break;
    case PadButtons::start:
        out.key(letterKey('p'), 0);
        break;
    default: {
        // Read afresh for repeats too: a shoulder pressed while a direction repeats adds Shift
        // from the next repeat on.
        const bool shift = (held_ & PadButtons::shoulder) != 0;
        out.key(cursorKey(button, shift), shift ? kLeftShift : 0);
        break;
    }
    }
}

Gamepad::Action Gamepad::update(std::uint16_t held, std::uint64_t now, PadOutput& out) {
    const std::uint16_t pressed = held & ~held_;
    held_ = held;
    Action action = Action::none;
    // held_ is already the new set: a direction pressed with the shoulder in the same change
    // goes with Shift.
    for (std::uint16_t rest = pressed; rest != 0; rest &= rest - 1) {
        // Takes the lowest set bit, 0b0110 giving 0b0010, so of two directions in one change the
        // higher bit is left repeating.
        const auto button = static_cast<std::uint16_t>(rest & -rest);
        if (button == PadButtons::shoulder) continue;
        if (button == PadButtons::back) {
            action = Action::card;
            continue;
        }
        press(button, out);
        if (button & PadButtons::directions) {
            repeating_ = button;
            repeatAt_ = now + kRepeatDelay;
        }
    }
    // Another direction still held does not take over the repeat.
    if (!(held_ & repeating_)) repeating_ = 0;
    return action;
}

void Gamepad::refresh(std::uint64_t now, PadOutput& out) {
    if (repeating_ == 0) return;
    // A late pump gives the repeats that fell due meanwhile, one at a time, as a keyboard's
    // controller sends them.
    while (repeatAt_ <= now) {
        press(repeating_, out);
        // Counted from the due time, not from `now`: due at 500 ms and pumped at 700, it sends
        // three and is next due at 775.1.
        repeatAt_ += kRepeatInterval;
    }
}

std::optional<std::uint64_t> Gamepad::nextRepeat() const {
    if (repeating_ == 0) return std::nullopt;
    return repeatAt_;
}

} // namespace blockshift::platform

/*
 * Joins the Shift flags held throughout with those tied to single keystrokes and tells the sink
 * the union. Entries are matched to the keyboard buffer by number: keyWithShift adds one, and a
 * later release removes it once the count of keystrokes taken has reached it.
 */
#include "pc/shift_hold.hpp"

#include <algorithm>

namespace blockshift::platform {

std::uint8_t ShiftHold::current() const {
    std::uint8_t flags = held_;
    for (const Held& h : keys_) flags |= h.flags;
    return flags;
}

void ShiftHold::report(HostEvents& sink) {
    const std::uint8_t flags = current();
    if (input_ == Input::keyboard && reported_ == flags) return;
    reported_ = flags;
    sink.onShiftFlags(flags);
}

void ShiftHold::hold(std::uint8_t flags, HostEvents& sink) {
    held_ = flags;
    report(sink);
}

void ShiftHold::keyWithShift(KeyStroke key, std::uint8_t flags, HostEvents& sink) {
    const std::uint64_t before = sink.keyStrokesQueued();
    // The number is a forecast, one past the count so far; the flags go out before the key so that
    // they are down when it arrives.
    keys_.push_back({before + 1, flags, false});
    report(sink);
    sink.onKeyStroke(key);
    if (sink.keyStrokesQueued() != before) return;
    // The flags just reported are put right by the report in the next release.
    if (input_ == Input::keyboard)
        keys_.pop_back();
    else
        keys_.back().dropped = true;
}

void ShiftHold::release(HostEvents& sink) {
    const std::size_t before = keys_.size();
    if (!keys_.empty()) {
        const std::uint64_t taken = sink.keyStrokesTaken();
        std::erase_if(keys_, [taken](const Held& h) { return h.dropped || h.keyNumber <= taken; });
    }
    if (keys_.size() != before || input_ == Input::keyboard) report(sink);
}

} // namespace blockshift::platform

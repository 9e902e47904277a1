/*
 * Keeps shift flags reported for as long as a key stroke sent with them is waiting to be taken.
 */
#include "platform/shift_hold.hpp"

#include <algorithm>

namespace blockshift::platform {

std::uint8_t ShiftHold::current() const {
    std::uint8_t flags = held_;
    for (const Held& h : keys_) flags |= h.flags;
    return flags;
}

void ShiftHold::hold(std::uint8_t flags, HostEvents& sink) {
    held_ = flags;
    sink.onShiftFlags(current());
}

// The flags go out before the stroke. With 5 strokes queued so far this one is number 6, and
// release drops its flags once 6 are taken. If the count does not grow, the sink refused the
// stroke.
void ShiftHold::keyWithShift(KeyStroke key, std::uint8_t flags, HostEvents& sink) {
    const std::uint64_t before = sink.keyStrokesQueued();
    keys_.push_back({before + 1, flags, false});
    sink.onShiftFlags(current());
    sink.onKeyStroke(key);
    if (sink.keyStrokesQueued() == before) keys_.back().dropped = true;
}

void ShiftHold::release(HostEvents& sink) {
    if (keys_.empty()) return;
    const std::uint64_t taken = sink.keyStrokesTaken();
    const std::size_t before = keys_.size();
    std::erase_if(keys_, [taken](const Held& h) { return h.dropped || h.keyNumber <= taken; });
    if (keys_.size() != before) sink.onShiftFlags(current());
}

} // namespace blockshift::platform

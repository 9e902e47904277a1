/*
 * Collects input in arrival order and replays it into the sink in deliver. The flags of queued
 * shift events and the Shift bits held for a keystroke are kept apart; report merges them and
 * passes on only a changed result.
 */
#include "platform/web/event_queue.hpp"

namespace blockshift::platform::web {

void EventQueue::keyStroke(KeyStroke key, std::uint8_t shiftFlags) {
    events_.push_back({Event::Kind::key, key, shiftFlags});
}
void EventQueue::shiftFlags(std::uint8_t flags) {
    events_.push_back({Event::Kind::shift, {}, flags});
}
void EventQueue::mouseMoved(int x, int y) {
    events_.push_back({Event::Kind::move, {}, 0, x, y});
}
void EventQueue::mouseButtons(std::uint8_t buttons) {
    events_.push_back({Event::Kind::buttons, {}, buttons});
}
void EventQueue::ctrlBreak() {
    events_.push_back({Event::Kind::ctrlBreak});
}

void EventQueue::report(HostEvents& sink) {
    const int shown = flags_ | heldShift_;
    if (shown != lastReported_) {
        lastReported_ = shown;
        sink.onShiftFlags(static_cast<std::uint8_t>(shown));
    }
}

void EventQueue::deliver(HostEvents& sink) {
    // If the buffer had taken 5 keystrokes once the key was delivered, the bits stay until the
    // program has taken 5.
    if (heldShift_ != 0 && sink.keyStrokesTaken() >= heldFor_) heldShift_ = 0;
    report(sink);
    for (const Event& e : events_) {
        switch (e.kind) {
        case Event::Kind::key:
            sink.onKeyStroke(e.key);
            if ((e.flags & 0x03) != 0) {
                // With 0x02 reported and held, a release later in this batch gives 0 | 0x02, so
                // the sink sees no change.
                heldShift_ = e.flags & 0x03;
                heldFor_ = sink.keyStrokesQueued();
            }
            break;
        case Event::Kind::shift:
            flags_ = e.flags;
            report(sink);
            break;
        case Event::Kind::move:
            sink.onMouseMoved(e.x, e.y);
            break;
        case Event::Kind::buttons:
            sink.onMouseButtons(e.flags);
            break;
        case Event::Kind::ctrlBreak:
            sink.onCtrlBreak();
            break;
        }
    }
    events_.clear();
}

} // namespace blockshift::platform::web

/*
 * Collects input events in one vector and later replays them into a HostEvents sink in the same
 * order, so a click queued after a move lands at that move's position. Keystrokes and shift
 * changes pass through shift_ on the way out; mouse events and Ctrl+Break go straight to the sink.
 */
#include "hosts/web/event_queue.hpp"

namespace blockshift::platform::web {

void EventQueue::keyStroke(KeyStroke key, std::uint8_t shiftFlags) {
    events_.push_back({Event::Kind::key, key, shiftFlags});
}
void EventQueue::shiftFlags(std::uint8_t flags) {
    events_.push_back({Event::Kind::shift, {}, flags});
}
void EventQueue::mouseMoved(int x, int y) {
    events_.push_back({Event::Kind::move, {}, 0, x, y});
    lastX_ = x;
    lastY_ = y;
    // Tells a real move to (0, 0) from the initial zeros, so a first mouseMovedOnce(0, 0) is still
    // queued.
    moved_ = true;
}
void EventQueue::mouseMovedOnce(int x, int y) {
    if (!moved_ || x != lastX_ || y != lastY_) mouseMoved(x, y);
}
void EventQueue::mouseButtons(std::uint8_t buttons) {
    events_.push_back({Event::Kind::buttons, {}, buttons});
}
void EventQueue::ctrlBreak() {
    events_.push_back({Event::Kind::ctrlBreak});
}

void EventQueue::deliver(HostEvents& sink) {
    shift_.release(sink);
    for (const Event& e : events_) {
        switch (e.kind) {
        case Event::Kind::key:
            // Keeps only the two Shift bits: flags 0x06, Ctrl with left Shift, go on as 0x02.
            shift_.keyWithShift(e.key, e.flags & 0x03, sink);
            break;
        case Event::Kind::shift:
            shift_.hold(e.flags, sink);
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

/*
 * Turns touches into mouse moves and button states with one state machine led by the first finger.
 * That touch starts as pending, and a second finger, a drag or a long hold seen by poll changes
 * what it becomes. Once done, the gesture stays so until the last finger lifts, so fingers still
 * down start nothing new.
 */
#include "platform/web/touch.hpp"

#include <cstdlib>

namespace blockshift::platform::web {

namespace {
constexpr std::uint8_t kLeft = 0x01;
constexpr std::uint8_t kRight = 0x02;
} // namespace

void TouchGestures::down(int id, int x, int y, std::uint64_t now, EventQueue& queue) {
    if (activeCount_ < static_cast<int>(active_.size())) active_[activeCount_++] = id;
    if (state_ == State::none) {
        state_ = State::pending;
        primary_ = id;
        startX_ = x;
        startY_ = y;
        startAt_ = now;
        queue.mouseMoved(x, y);
    } else if (state_ == State::pending) {
        state_ = State::twoFinger;
    }
}

void TouchGestures::move(int id, int x, int y, EventQueue& queue) {
    if (id != primary_ || state_ == State::none || state_ == State::done) return;
    // Each axis is tested alone: 6 pixels off is still a tap, 7 a drag.
    if (state_ == State::pending &&
        (std::abs(x - startX_) > kSlop || std::abs(y - startY_) > kSlop)) {
        state_ = State::drag;
    }
    queue.mouseMoved(x, y);
}

void TouchGestures::poll(std::uint64_t now, EventQueue& queue) {
    // Time is checked only here, so a long hold lifted before the next poll still ends as a tap.
    if (state_ == State::pending && now - startAt_ >= kLongPress) {
        state_ = State::longPress;
        queue.mouseButtons(kRight);
    }
}

bool TouchGestures::up(int id, EventQueue& queue) {
    bool tap = false;
    switch (state_) {
    case State::pending:
        if (id == primary_) {
            queue.mouseButtons(kLeft);
            queue.mouseButtons(0);
            tap = true;
            state_ = State::done;
        }
        break;
    case State::twoFinger:
        queue.mouseButtons(kRight);
        queue.mouseButtons(0);
        state_ = State::done;
        break;
    case State::longPress:
        if (id == primary_) {
            queue.mouseButtons(0);
            state_ = State::done;
        }
        break;
    default:
        break;
    }
    forget(id);
    return tap;
}

void TouchGestures::cancel(int id, EventQueue& queue) {
    // Only a long press leaves a button down between calls, so only it needs a release.
    if (state_ == State::longPress) queue.mouseButtons(0);
    if (state_ != State::none) state_ = State::done;
    forget(id);
}

void TouchGestures::forget(int id) {
    for (int i = 0; i < activeCount_; ++i) {
        if (active_[i] == id) {
            active_[i] = active_[--activeCount_];
            break;
        }
    }
    // A drag ends with its first finger; others still down do not take it over.
    if (id == primary_ && state_ == State::drag) state_ = State::done;
    if (activeCount_ == 0) {
        state_ = State::none;
        primary_ = -1;
    }
}

} // namespace blockshift::platform::web

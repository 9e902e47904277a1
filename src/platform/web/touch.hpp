#pragma once
// A touch screen as the mouse driver sees it: the pointer follows the first finger; a tap is a
// left click where it touched, a long press or a tap with two fingers a right click, held
// while the press lasts.
#include <array>
#include <cstdint>

#include "platform/web/event_queue.hpp"

namespace blockshift::platform::web {

class TouchGestures {
  public:
    static constexpr std::uint64_t kLongPress = 500'000'000; // ns
    // How far (in screen pixels) a finger may wander and still tap.
    static constexpr int kSlop = 6;

    // Positions are screen pixels, times the host's nanoseconds.
    void down(int id, int x, int y, std::uint64_t now, EventQueue& queue);
    void move(int id, int x, int y, EventQueue& queue);
    // True when the touch that ended made a tap (a left click).
    bool up(int id, EventQueue& queue);
    void cancel(int id, EventQueue& queue);
    // At every pump: a finger held long enough becomes the right button.
    void poll(std::uint64_t now, EventQueue& queue);

  private:
    enum class State : std::uint8_t { none, pending, longPress, twoFinger, drag, done };
    void forget(int id);

    State state_ = State::none;
    int primary_ = -1;
    int startX_ = 0, startY_ = 0;
    std::uint64_t startAt_ = 0;
    std::array<int, 10> active_{};
    int activeCount_ = 0;
};

} // namespace blockshift::platform::web

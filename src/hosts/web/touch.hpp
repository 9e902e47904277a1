#pragma once
// A touch screen as the mouse driver sees it. A tap is a left click; a long press or a tap with
// two fingers a right click, held while the press lasts. While the board is in play, a tap in
// or near a side's marker strip clicks that strip's nearest marker, and a swipe along a row or
// a column of the board clicks the marker that moves it that way (with two fingers, the right
// button: its band). After a touch the pointer goes where it is least in the way.
#include <array>
#include <cstdint>
#include <optional>

#include "hosts/common/letterbox.hpp"
#include "hosts/web/event_queue.hpp"

namespace blockshift::platform::web {

// Screen pixels, all four bounds inside.
struct Box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool holds(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
    friend bool operator==(const Box&, const Box&) = default;
};

// The board of the level on the screen as the game's hit test sees it.
struct TouchLayout {
    static constexpr int kMaxLines = 20;
    bool live = false; // the markers take clicks (a game or practice with the mouse)
    int lines = 0;
    // The markers' rectangles, [direction - 1][line - 1], directions 1 up, 2 right, 3 down,
    // 4 left; and each side's strip, which a click must hit as well.
    std::array<std::array<Box, kMaxLines>, 4> markers{};
    std::array<Box, 4> strips{};
    int leftReach = 0;      // the left side's taps begin at this x, right of the buttons
    ScreenPoint hide{0, 0}; // where the pointer covers nothing that matters

    // Beyond the picture, as far as the page goes.
    static constexpr int kFar = 100000;

    // The part of the screen (and beyond it) in which a tap clicks marker (direction, line);
    // the targets of one side tile its reach without overlap.
    Box target(int direction, int line) const;
    // The pixel that the click on that marker goes to: inside both its rectangle and its strip.
    ScreenPoint aim(int direction, int line) const;
    Box board() const;
};

// How much of the screen the markers' reach takes, in screen pixels, over every layout it is
// made from: a finger needs room beside the picture for it.
struct TouchExtent {
    int leftDepth = 0;   // the left targets' depth, all inside the picture
    int rightFrom = 320; // the right targets begin at this x and go on to the window's edge
    int topTo = -1;      // the top targets end at this y (from the window's top)
    int bottomFrom = 200; // the bottom targets begin here
    void include(const TouchLayout& layout);

  private:
    bool counted_ = false;
};

// `picture` (a 4:3 rectangle in a room of w x h, all in device pixels) made as large as it can
// be while each side's targets stay at least `depth` deep: it shrinks, and moves left or up or
// down, to leave the room beside it that a strip's reach needs. Where even that cannot give a
// depth (a very small room), the picture keeps its place.
PixelRect fitForFingers(const PixelRect& picture, int w, int h, const TouchExtent& extent,
                        double depth);

struct Aim {
    int direction = 0, line = 0;
    ScreenPoint point;
    friend bool operator==(const Aim&, const Aim&) = default;
};

// The marker a tap at (x, y) clicks, if any.
std::optional<Aim> tapAim(const TouchLayout& layout, int x, int y);
// The marker a swipe from (x0, y0) to (x1, y1) clicks: it starts on the board and goes far
// enough along a row or a column.
std::optional<Aim> swipeAim(const TouchLayout& layout, int x0, int y0, int x1, int y1);

class TouchGestures {
  public:
    static constexpr std::uint64_t kLongPress = 500'000'000; // ns
    // How far (in screen pixels) a finger may wander and still tap; a swipe goes further.
    static constexpr int kSlop = 6;
    static constexpr int kSwipe = 10;
    // Refreshes after a click before the pointer may leave: the click's latch has been polled
    // by then, at its own place.
    static constexpr std::uint64_t kHideAfterRefreshes = 4;

    void setLayout(const TouchLayout& layout) { layout_ = layout; }
    const TouchLayout& layout() const { return layout_; }

    // Positions are screen pixels (beyond 0..319, 0..199 outside the picture), times the
    // host's nanoseconds.
    void down(int id, int x, int y, std::uint64_t now, EventQueue& queue);
    void move(int id, int x, int y, EventQueue& queue);
    // True when the touch that ended made a tap (a left click).
    bool up(int id, std::uint64_t refresh, EventQueue& queue);
    void cancel(int id, EventQueue& queue);
    // At every pump: a finger held long enough becomes the right button; a while after the
    // last click the pointer hides.
    void poll(std::uint64_t now, std::uint64_t refresh, EventQueue& queue);

  private:
    enum class State : std::uint8_t { none, pending, longPress, twoFinger, drag, done };
    void forget(int id);
    void click(ScreenPoint at, std::uint8_t button, std::uint64_t refresh, EventQueue& queue);
    ScreenPoint tapPoint(int x, int y) const;

    TouchLayout layout_;
    State state_ = State::none;
    int primary_ = -1;
    int startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
    bool swiping_ = false; // the two-finger touch's first finger has gone further than a tap
    std::uint64_t startAt_ = 0;
    std::array<int, 10> active_{};
    int activeCount_ = 0;
    std::optional<std::uint64_t> hideAt_; // the refresh from which the pointer may hide
};

} // namespace blockshift::platform::web

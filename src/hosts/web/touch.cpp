#include "hosts/web/touch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace blockshift::platform::web {

namespace {
constexpr std::uint8_t kLeft = 0x01;
constexpr std::uint8_t kRight = 0x02;

bool movesColumn(int direction) {
    return direction == 1 || direction == 3;
}

Box overlap(const Box& a, const Box& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Twice the centre of a line's marker along its side, as a marker of the side's usual size
// would stand (line 1's): the few narrower ones and those the strip cuts into would otherwise
// shift the reach of their neighbours.
int centre2(const TouchLayout& layout, int direction, int line) {
    const Box& first = layout.markers[direction - 1][0];
    const Box& m = layout.markers[direction - 1][line - 1];
    return movesColumn(direction) ? 2 * m.x1 + (first.x2 - first.x1)
                                  : 2 * m.y1 + (first.y2 - first.y1);
}
} // namespace

Box TouchLayout::board() const {
    if (lines < 1) return {};
    return {markers[0][0].x1, markers[1][0].y1, markers[0][lines - 1].x2, markers[1][lines - 1].y2};
}

ScreenPoint TouchLayout::aim(int direction, int line) const {
    const Box& m = markers[direction - 1][line - 1];
    Box a = overlap(m, strips[direction - 1]);
    if (a.x1 > a.x2 || a.y1 > a.y2) a = m;
    return {(a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2};
}

// Along its side each marker takes the pixels nearer its aim than any other marker's; the two
// at the ends reach as far beyond as their neighbours are wide. Across, a side takes all from
// the board's edge outwards (the left one only up to the buttons); the top and bottom sides
// stop short of the reach of the rows, so the corners belong to no side twice.
Box TouchLayout::target(int direction, int line) const {
    const int n = lines;
    if (n < 3 || line < 1 || line > n) return {};
    const auto boundary = [&](int d, int l) { // the last pixel of line l, l from 1 to n - 1
        return (centre2(*this, d, l) + centre2(*this, d, l + 1)) / 4;
    };
    const auto along = [&](int d, int l) {
        const int lo =
            l > 1 ? boundary(d, l - 1) + 1 : boundary(d, 1) + 1 - (boundary(d, 2) - boundary(d, 1));
        const int hi =
            l < n ? boundary(d, l) : boundary(d, n - 1) + (boundary(d, n - 1) - boundary(d, n - 2));
        return std::pair{lo, hi};
    };
    const auto [lo, hi] = along(direction, line);
    const Box b = board();
    const int top = std::min(b.y1, along(2, 1).first) - 1;
    const int bottom = std::max(b.y2, along(2, n).second) + 1;
    switch (direction) {
    case 1:
        return {lo, -kFar, hi, top};
    case 3:
        return {lo, bottom, hi, kFar};
    case 2:
        return {b.x2 + 1, lo, kFar, hi};
    default:
        return {leftReach, lo, b.x1 - 1, hi};
    }
}

std::optional<Aim> tapAim(const TouchLayout& layout, int x, int y) {
    if (!layout.live) return std::nullopt;
    for (int d = 1; d <= 4; ++d)
        for (int l = 1; l <= layout.lines; ++l)
            if (layout.target(d, l).holds(x, y)) return Aim{d, l, layout.aim(d, l)};
    return std::nullopt;
}

std::optional<Aim> swipeAim(const TouchLayout& layout, int x0, int y0, int x1, int y1) {
    if (!layout.live || !layout.board().holds(x0, y0)) return std::nullopt;
    const int dx = x1 - x0, dy = y1 - y0;
    if (std::max(std::abs(dx), std::abs(dy)) < TouchGestures::kSwipe) return std::nullopt;
    // A row's line is found by the y of the swipe's start, a column's by its x, from the same
    // reach as the taps have along the sides.
    const bool alongRow = std::abs(dx) > std::abs(dy);
    const int direction = alongRow ? (dx > 0 ? 2 : 4) : (dy < 0 ? 1 : 3);
    for (int l = 1; l <= layout.lines; ++l) {
        const Box t = layout.target(alongRow ? 2 : 1, l);
        if (alongRow ? (t.y1 <= y0 && y0 <= t.y2) : (t.x1 <= x0 && x0 <= t.x2))
            return Aim{direction, l, layout.aim(direction, l)};
    }
    return std::nullopt;
}

ScreenPoint TouchGestures::tapPoint(int x, int y) const {
    if (const auto a = tapAim(layout_, x, y)) return a->point;
    return {x, y};
}

void TouchGestures::click(ScreenPoint at, std::uint8_t button, std::uint64_t refresh,
                          EventQueue& queue) {
    queue.mouseMovedOnce(at.x, at.y);
    queue.mouseButtons(button);
    queue.mouseButtons(0);
    hideAt_ = refresh + kHideAfterRefreshes;
}

void TouchGestures::down(int id, int x, int y, std::uint64_t now, EventQueue& queue) {
    if (activeCount_ < static_cast<int>(active_.size())) active_[activeCount_++] = id;
    hideAt_.reset();
    if (state_ == State::none) {
        state_ = State::pending;
        primary_ = id;
        startX_ = lastX_ = x;
        startY_ = lastY_ = y;
        startAt_ = now;
        swiping_ = false;
        queue.mouseMovedOnce(x, y);
    } else if (state_ == State::pending) {
        state_ = State::twoFinger;
    }
}

void TouchGestures::move(int id, int x, int y, EventQueue& queue) {
    if (id != primary_ || state_ == State::none || state_ == State::done) return;
    lastX_ = x;
    lastY_ = y;
    const bool far = std::abs(x - startX_) > kSlop || std::abs(y - startY_) > kSlop;
    if (state_ == State::pending && far) state_ = State::drag;
    if (state_ == State::twoFinger && far) swiping_ = true;
    queue.mouseMovedOnce(x, y);
}

void TouchGestures::poll(std::uint64_t now, std::uint64_t refresh, EventQueue& queue) {
    if (state_ == State::pending && now - startAt_ >= kLongPress) {
        state_ = State::longPress;
        const ScreenPoint at = tapPoint(startX_, startY_);
        queue.mouseMovedOnce(at.x, at.y);
        queue.mouseButtons(kRight);
    }
    // Only a move, never with a button held: nothing the game does follows from it.
    if (state_ == State::none && hideAt_ && refresh >= *hideAt_) {
        queue.mouseMovedOnce(layout_.hide.x, layout_.hide.y);
        hideAt_.reset();
    }
}

bool TouchGestures::up(int id, std::uint64_t refresh, EventQueue& queue) {
    bool tap = false;
    switch (state_) {
    case State::pending:
        if (id == primary_) {
            click(tapPoint(lastX_, lastY_), kLeft, refresh, queue);
            tap = true;
            state_ = State::done;
        }
        break;
    case State::drag:
        if (id == primary_) {
            if (const auto a = swipeAim(layout_, startX_, startY_, lastX_, lastY_))
                click(a->point, kLeft, refresh, queue);
            state_ = State::done;
        }
        break;
    case State::twoFinger: {
        const auto swipe =
            swiping_ ? swipeAim(layout_, startX_, startY_, lastX_, lastY_) : std::nullopt;
        click(swipe ? swipe->point : tapPoint(startX_, startY_), kRight, refresh, queue);
        state_ = State::done;
        break;
    }
    case State::longPress:
        if (id == primary_) {
            queue.mouseButtons(0);
            hideAt_ = refresh + kHideAfterRefreshes;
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
    if (activeCount_ == 0) {
        state_ = State::none;
        primary_ = -1;
    }
}

} // namespace blockshift::platform::web

namespace blockshift::platform::web {

void TouchExtent::include(const TouchLayout& layout) {
    if (layout.lines < 3) return;
    bool first = !counted_;
    counted_ = true;
    for (int l = 1; l <= layout.lines; ++l) {
        const Box up = layout.target(1, l), right = layout.target(2, l);
        const Box down = layout.target(3, l), left = layout.target(4, l);
        // The shallowest of each side over every layout.
        topTo = first ? up.y2 : std::min(topTo, up.y2);
        rightFrom = first ? right.x1 : std::max(rightFrom, right.x1);
        bottomFrom = first ? down.y1 : std::max(bottomFrom, down.y1);
        first = false;
        const int d = left.x2 - left.x1 + 1;
        leftDepth = leftDepth == 0 ? d : std::min(leftDepth, d);
    }
}

PixelRect fitForFingers(const PixelRect& picture, int w, int h, const TouchExtent& extent,
                        double depth) {
    if (picture.w <= 0 || picture.h <= 0) return picture;
    const double rightFrom = extent.rightFrom, topRows = extent.topTo + 1;
    const double bottomRows = 200.0 - extent.bottomFrom;
    // The right side's depth is what the picture leaves of the width beyond rightFrom, the top
    // and bottom ones what it leaves of the height above topTo and below bottomFrom.
    double pw = picture.w;
    if (rightFrom > 0) pw = std::min(pw, 320.0 * (w - depth) / rightFrom);
    const double middleRows = 200.0 - topRows - bottomRows;
    if (middleRows > 0) pw = std::min(pw, (h - 2 * depth) * 200.0 / (0.75 * middleRows));
    int width = std::min(picture.w, static_cast<int>(std::floor(pw)));
    // Never so small that the left side, inside the picture, falls short of the depth.
    if (extent.leftDepth > 0)
        width = std::max(width, static_cast<int>(std::ceil(320.0 * depth / extent.leftDepth)));
    width = std::min(width, picture.w);
    const int height = width == picture.w ? picture.h : static_cast<int>(std::floor(0.75 * width));
    const double sx = width / 320.0, sy = height / 200.0;
    // Whole device pixels, each rounded towards the deeper side.
    double x = std::floor(std::min((w - width) / 2.0, w - depth - rightFrom * sx));
    x = std::max(0.0, x);
    double y = std::max(std::floor((h - height) / 2.0), std::ceil(depth - topRows * sy));
    y = std::min(y, std::floor(h - depth - extent.bottomFrom * sy));
    y = std::clamp(y, 0.0, std::max(0.0, static_cast<double>(h - height)));
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), width, height};
}

} // namespace blockshift::platform::web

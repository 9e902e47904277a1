// Touches on the board, laid out from the game's own tables: every marker's reach on the
// screen, the click each tap or swipe gives, and the pointer's leaving afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/levels.hpp"
#include "data/zones.hpp"
#include "hosts/web/event_queue.hpp"
#include "hosts/web/touch.hpp"
#include "touch_layout.hpp"

namespace blockshift::platform::web {
namespace {

using app::touchLayoutOf;

// The game's hit test of a click: the first side strip in table order, then the first of that
// side's markers in table order (line N first).
std::optional<std::pair<int, int>> gameHit(std::uint16_t level, ScreenPoint p) {
    // A negative coordinate wraps to a value near 65535, far beyond the 320 by 200 picture.
    const auto x = static_cast<std::uint16_t>(p.x), y = static_cast<std::uint16_t>(p.y);
    const int n = data::levelSpecs[level].boardSize;
    const auto zones = data::lineZonesOf(level);
    for (const auto& s : data::sideStrips) {
        if (!pointInRect(s.zone, x, y)) continue;
        // Where two markers of a side overlap, the higher line takes the point, because the count
        // runs down from line N.
        for (int l = n; l >= 1; --l)
            if (pointInRect(zones[data::lineZoneIndex(n, s.direction, l)], x, y))
                return std::pair{int{s.direction}, l};
        // The first strip holding the point settles the side. A gap between its markers is a miss,
        // even if a later strip also covers the point.
        return std::nullopt;
    }
    return std::nullopt;
}

// Bounds are inclusive on both sides, so two boxes that share just one edge pixel already meet.
bool meets(const Box& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// The parameter is the level's index from 0, as data::levelSpecs takes it.
class EveryLevel : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(EveryLevel, EachMarkersReachClicksItAndNothingElse) {
    const std::uint16_t level = GetParam();
    const TouchLayout layout = touchLayoutOf(level, true);
    const int n = data::levelSpecs[level].boardSize;
    const int pitch = data::markerLayouts[level].cellPitch;
    ASSERT_EQ(layout.lines, n);
    for (int d = 1; d <= 4; ++d) {
        // Directions 1 (up) and 3 (down) move columns, whose markers sit side by side across the
        // screen. Their pitch and their neighbours are therefore measured in x, and those of rows
        // in y.
        const bool column = d == 1 || d == 3;
        for (int l = 1; l <= n; ++l) {
            SCOPED_TRACE("direction " + std::to_string(d) + ", line " + std::to_string(l));
            const Box t = layout.target(d, l);
            const ScreenPoint aim = layout.aim(d, l);
            // The aim goes back through the game's own hit test, so a layout that drifts from the
            // game's zone tables fails here.
            EXPECT_EQ(gameHit(level, aim), (std::pair{d, l})) << "the game takes the aim";
            EXPECT_EQ(tapAim(layout, aim.x, aim.y), (Aim{d, l, aim}));
            // The part of the marker that the game's strip leaves clickable.
            const Box& m = layout.markers[d - 1][l - 1];
            // Intersecting marker and strip takes the larger of the two low edges and the smaller
            // of the two high ones.
            const Box& s = layout.strips[d - 1];
            const Box c{std::max(m.x1, s.x1), std::max(m.y1, s.y1), std::min(m.x2, s.x2),
                        std::min(m.y2, s.y2)};
            // Both shapes are upright boxes, so two opposite corners inside the reach put the
            // whole clickable part inside it.
            EXPECT_TRUE(t.holds(c.x1, c.y1) && t.holds(c.x2, c.y2)) << "the marker is in reach";
            // The ends are inclusive, hence the + 1: a reach from x 10 to x 26 is 17 pixels wide.
            EXPECT_GE(column ? t.x2 - t.x1 + 1 : t.y2 - t.y1 + 1, pitch) << "a line pitch wide";
            for (const Rect& z : data::hotZones) EXPECT_FALSE(meets(t, z)) << "a button";
            if (l > 1) {
                const Box before = layout.target(d, l - 1);
                EXPECT_EQ(column ? before.x2 + 1 : before.y2 + 1, column ? t.x1 : t.y1)
                    << "the reaches of a side follow each other without gap or overlap";
            }
            // The corners of the reach, and a point beside the picture, tap this marker.
            for (const auto& [x, y] :
                 {std::pair{t.x1, std::max(t.y1, -5)}, std::pair{std::min(t.x2, 330), t.y2}})
                EXPECT_EQ(tapAim(layout, x, y), (Aim{d, l, aim})) << x << "," << y;
        }
    }
    // The board itself is no marker's reach.
    const Box b = layout.board();
    // The middle of the board is tried because swipes start there, and a tap on it must not be
    // drawn to a marker.
    EXPECT_EQ(tapAim(layout, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2), std::nullopt);
    EXPECT_EQ(tapAim(touchLayoutOf(level, false), layout.aim(1, 1).x, 0), std::nullopt)
        << "out of play a tap stays where it lands";
}

// The levels are written out here, while FingerRoom below loops to the size of data::levelSpecs. A
// level added to that table needs its index added to this list.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Values(0, 1, 2, 3));

// A finger's path from (x0, y0) to (x1, y1) in picture pixels. Directions are 1 up, 2 right, 3
// down and 4 left; an empty move means the path gives no click.
struct SwipeCase {
    const char* name;
    int x0, y0, x1, y1;
    std::optional<std::pair<int, int>> move; // direction, line
};

// Level 1: cells of line l start at 153 + pos(l) across and 31 + pos(l) down.
const SwipeCase kSwipes[] = {
    {"right along row 3", 160, 31 + 34 + 8, 200, 31 + 34 + 10, std::pair{2, 3}},
    {"left along row 8", 280, 31 + 123 + 8, 240, 31 + 123 + 8, std::pair{4, 8}},
    {"up along column 5", 153 + 72 + 8, 150, 153 + 72 + 6, 90, std::pair{1, 5}},
    {"down along column 1", 160, 40, 162, 100, std::pair{3, 1}},
    {"mostly across is along the row", 200, 100, 230, 80, std::pair{2, 4}},
    {"too short is a tap", 200, 100, 209, 100, std::nullopt},
    {"from beside the board", 140, 100, 200, 100, std::nullopt},
};

TEST(Swipe, AlongALineClicksTheMarkerThatMovesItThatWay) {
    const TouchLayout layout = touchLayoutOf(0, true);
    for (const SwipeCase& c : kSwipes) {
        SCOPED_TRACE(c.name);
        // The start point picks the line and the longer axis picks the direction. From 200,100 to
        // 230,80 the finger goes 30 across and 20 up, so it is a row. The start lies 69 below the
        // board's top, just short of row 5 at 72, which gives row 4. The end, 49 below the top,
        // would have given row 3.
        const auto aim = swipeAim(layout, c.x0, c.y0, c.x1, c.y1);
        // Once this holds, a case that gets past the continue has a move too, so *c.move may be
        // read.
        ASSERT_EQ(aim.has_value(), c.move.has_value());
        if (!aim) continue;
        EXPECT_EQ((std::pair{aim->direction, aim->line}), *c.move);
        EXPECT_EQ(gameHit(0, aim->point), *c.move);
    }
    // This is the path of column 1 from the table again, which gives no aim when the layout is out
    // of play.
    EXPECT_EQ(swipeAim(touchLayoutOf(0, false), 160, 40, 162, 100), std::nullopt);
}

// Gestures go into the queue, and events() delivers them to the sink, which turns each into a
// short text. The tests compare whole lists, so an extra, missing or reordered move or button
// event fails them.
struct Gestures : ::testing::Test {
    TouchGestures touch;
    EventQueue queue;
    struct Sink : HostEvents {
        std::vector<std::string> seen;
        void onKeyStroke(KeyStroke) override { seen.push_back("key"); }
        void onShiftFlags(std::uint8_t) override {}
        void onMouseMoved(int x, int y) override {
            seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        }
        void onMouseButtons(std::uint8_t b) override {
            seen.push_back("buttons " + std::to_string(b));
        }
        void onCtrlBreak() override {}
        void onQuit() override {}
        std::uint64_t keyStrokesQueued() const override { return 0; }
        std::uint64_t keyStrokesTaken() const override { return 0; }
    } sink;
    // Times passed to down() and poll() are in nanoseconds, so this is one millisecond.
    static constexpr std::uint64_t ms = 1'000'000;

    void SetUp() override { touch.setLayout(touchLayoutOf(0, true)); }
    // The log is emptied as it is returned, so each call gives only what came since the last one.
    std::vector<std::string> events() {
        queue.deliver(sink);
        return std::exchange(sink.seen, {});
    }
    // The text must keep the form onMouseMoved writes, since the two are compared as strings.
    std::string aimOf(int d, int l) {
        const ScreenPoint p = touch.layout().aim(d, l);
        return "move " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
};

TEST_F(Gestures, ATapAboveTheTopMarkersClicksTheNearest) {
    touch.down(1, 153 + 17 + 2, 2, 0, queue); // column 2, above its marker
    // up() returns true for this tap, but false for the swipe and the long press in the tests
    // below.
    EXPECT_TRUE(touch.up(1, 7, queue));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"move 172,2", aimOf(1, 2), "buttons 1", "buttons 0"}));
}

TEST_F(Gestures, ASwipeClicksAndTheTwoFingerSwipeMovesTheBand) {
    // y 80 is the last pixel of row 3, and the finger ends at 82, outside it. The expected row 3
    // shows again that the start counts.
    touch.down(1, 160, 80, 0, queue);
    touch.move(1, 200, 82, queue);
    EXPECT_FALSE(touch.up(1, 0, queue));
    const int row = 3; // y 80 is in row 3 (y 65 to 80)
    EXPECT_EQ(events(), (std::vector<std::string>{"move 160,80", "move 200,82", aimOf(2, row),
                                                  "buttons 1", "buttons 0"}));
    touch.down(1, 230, 150, 10 * ms, queue);
    touch.down(2, 260, 150, 20 * ms, queue);
    touch.move(1, 231, 60, queue);
    touch.up(2, 0, queue);
    touch.up(1, 0, queue);
    EXPECT_EQ(events(), (std::vector<std::string>{"move 230,150", "move 231,60", aimOf(1, 5),
                                                  "buttons 2", "buttons 0"}));
}

TEST_F(Gestures, ALongPressBesideAMarkerHoldsTheRightButtonOnIt) {
    touch.down(1, 318, 40, 0, queue); // right of row 1's marker
    // The finger has rested for half a second without moving, and it is poll() that notices, as no
    // touch event arrives meanwhile.
    touch.poll(500 * ms, 0, queue);
    EXPECT_FALSE(touch.up(1, 0, queue));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"move 318,40", aimOf(2, 1), "buttons 2", "buttons 0"}));
}

TEST_F(Gestures, ThePointerHidesOnlyOnceTheClickHasBeenPolledAndNoFingerIsDown) {
    const std::string hide = "move 312,192";
    touch.down(1, 300, 2, 0, queue);
    touch.up(1, 10, queue);
    // The tap's own events are dropped here, so that the lists below hold only what follows it.
    events();
    // The wait is counted in refreshes from the count given to up(), here 10, and this poll comes
    // one refresh short.
    touch.poll(1 * ms, 10 + TouchGestures::kHideAfterRefreshes - 1, queue);
    EXPECT_EQ(events(), std::vector<std::string>{}) << "too soon";
    touch.down(1, 20, 20, 2 * ms, queue);
    touch.poll(3 * ms, 100, queue);
    EXPECT_EQ(events(), std::vector<std::string>{"move 20,20"}) << "a finger is down";
    // Lifting the finger starts the wait anew from refresh 100. The tap at 20,20 is near no
    // marker, so its click follows without a second move.
    touch.up(1, 100, queue);
    touch.poll(4 * ms, 100 + TouchGestures::kHideAfterRefreshes, queue);
    touch.poll(5 * ms, 200, queue);
    EXPECT_EQ(events(), (std::vector<std::string>{"buttons 1", "buttons 0", hide}))
        << "once, without a button";
}

// Phones held both ways, in CSS pixels at three device pixels each: the picture leaves every
// side of every level's targets a fingertip deep, and keeps its size where it already did.
TEST(FingerRoom, EverySideOfEveryLevelIsAFingertipDeep) {
    // The extent gathers every level, so that one picture rectangle serves them all and need not
    // change between levels.
    TouchExtent all;
    for (std::uint16_t level = 0; level < data::levelSpecs.size(); ++level)
        all.include(touchLayoutOf(level, true));
    struct Room {
        int w, h;
        bool keepsSize;
    };
    constexpr double kDpr = 3, kDepth = 44;
    for (const Room r : {Room{360, 640, false}, Room{375, 667, false}, Room{412, 915, false},
                         Room{390, 844, false}, Room{640, 360, true}, Room{844, 390, true},
                         Room{320, 480, false}, Room{1024, 768, true}}) {
        SCOPED_TRACE(std::to_string(r.w) + " x " + std::to_string(r.h));
        const int w = static_cast<int>(r.w * kDpr), h = static_cast<int>(r.h * kDpr);
        // The largest 4:3 picture, centred, as the page places it with no fingers in mind.
        const int pw = std::min(w, 4 * h / 3), ph = 3 * pw / 4;
        // In a 360 by 640 room the screen is 1080 by 1920 device pixels, so the picture is 1080 by
        // 810 and starts at 0,555.
        const PixelRect start{(w - pw) / 2, (h - ph) / 2, pw, ph};
        // The depth must be in device pixels like the rectangles: 44 * 3 = 132.
        const PixelRect p = fitForFingers(start, w, h, all, kDepth * kDpr);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= w && p.y + p.h <= h) << "in the room";
        EXPECT_NEAR(p.h, 0.75 * p.w, 1) << "4:3";
        // Only the size is compared, so the picture may still have been shifted.
        if (r.keepsSize) {
            EXPECT_EQ(p.w, start.w);
        }
        for (std::uint16_t level = 0; level < data::levelSpecs.size(); ++level) {
            SCOPED_TRACE("level " + std::to_string(level + 1));
            TouchExtent one;
            one.include(touchLayoutOf(level, true));
            // These are CSS pixels per game pixel. A picture 1080 wide gives 1080 / 320 / 3 =
            // 1.125, so 44 CSS pixels are about 39 game pixels across. The two scales differ
            // because 320 by 200 is shown at 4:3.
            const double sx = p.w / 320.0 / kDpr, sy = p.h / 200.0 / kDpr;
            const double x = p.x / kDpr, y = p.y / kDpr;
            if (r.w < 360) continue; // too narrow for the left side: the size is the best there is
            // The left side counts only depth within the picture. The other three also count the
            // screen beyond its edge.
            EXPECT_GE(one.leftDepth * sx, 44);
            EXPECT_GE(r.w - x - one.rightFrom * sx, 44);
            // topTo is the last row of the reach, hence the + 1 to get its depth.
            EXPECT_GE(y + (one.topTo + 1) * sy, 44);
            EXPECT_GE(r.h - y - one.bottomFrom * sy, 44);
        }
    }
}

} // namespace
} // namespace blockshift::platform::web

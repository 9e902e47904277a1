#include "touch_layout.hpp"

#include <algorithm>

#include "data/levels.hpp"
#include "data/zones.hpp"

namespace blockshift::app {

namespace {
platform::web::Box box(const Rect& r) {
    return {r.x1, r.y1, r.x2, r.y2};
}
} // namespace

platform::web::TouchLayout touchLayoutOf(std::uint16_t levelIndex, bool live) {
    platform::web::TouchLayout layout;
    const auto zones = data::lineZonesOf(levelIndex);
    if (zones.empty()) return layout;
    const int n = data::levelSpecs[levelIndex].boardSize;
    layout.live = live;
    layout.lines = n;
    for (int d = 1; d <= 4; ++d)
        for (int l = 1; l <= n; ++l)
            layout.markers[d - 1][l - 1] = box(zones[data::lineZoneIndex(n, d, l)]);
    Rect left{};
    for (const auto& s : data::sideStrips) {
        layout.strips[s.direction - 1] = box(s.zone);
        if (s.direction == 4) left = s.zone;
    }
    // Beside the left markers stand the command buttons, whose taps stay where they land.
    int reach = 0;
    for (const Rect& z : data::hotZones)
        if (z.x2 < left.x1 && z.y1 <= left.y2 && z.y2 >= left.y1) reach = std::max(reach, z.x2 + 1);
    layout.leftReach = reach;
    // The pointer's furthest place from the board and the buttons: the screen's bottom right
    // corner, where the driver's range stops it (the arrow's tip at 312, 192).
    layout.hide = {312, 192};
    return layout;
}

} // namespace blockshift::app

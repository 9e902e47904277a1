// Which parts of the screen a present redraws, without a window.
#include <gtest/gtest.h>

#include "platform/sdl/scaler.hpp"

namespace blockshift::platform::sdl {
namespace {

struct Case {
    const char* name;
    std::vector<std::pair<int, int>> changed; // screen pixels
    std::vector<ScreenRect> expected;
};

TEST(ChangedRects, BandsOfRowsWithTheirChangedColumns) {
    std::vector<std::pair<int, int>> scattered;
    for (int y = 0; y < 200; y += 20) scattered.emplace_back(y, y);
    const Case cases[] = {
        {"nothing", {}, {}},
        {"the last pixel", {{319, 199}}, {{319, 199, 319, 199}}},
        {"the first pixel", {{0, 0}}, {{0, 0, 0, 0}}},
        {"rows close together share a band", {{10, 50}, {200, 54}}, {{10, 50, 200, 54}}},
        {"rows far apart do not", {{10, 50}, {200, 55}}, {{10, 50, 10, 50}, {200, 55, 200, 55}}},
        {"one row, both ends", {{3, 7}, {300, 7}}, {{3, 7, 300, 7}}},
        {"more bands than rectangles: one around all", scattered, {{0, 0, 180, 180}}},
    };
    for (const Case& c : cases) {
        FrameBuffer before{}, now{};
        for (auto [x, y] : c.changed) now[y * 320 + x] = 9;
        FrameHistory history;
        history.compare(before, {});
        const Changes got = changedRects(history.compare(now, {}));
        EXPECT_EQ(std::vector<ScreenRect>(got.rects.begin(), got.rects.begin() + got.count),
                  c.expected)
            << c.name;
    }
}

TEST(Scaler, ARectangleCoversExactlyTheOutputPixelsThatShowIt) {
    for (const PixelRect& pic :
         {PixelRect{53, 0, 533, 400}, PixelRect{0, 0, 800, 600}, PixelRect{26, 20, 267, 200}}) {
        Scaler s;
        s.layout(pic);
        EXPECT_EQ(s.outputOf({0, 0, 319, 199}), pic);
        // Neighbouring rectangles meet without a gap or an overlap.
        const PixelRect left = s.outputOf({0, 0, 99, 199}), right = s.outputOf({100, 0, 319, 199});
        EXPECT_EQ(left.x + left.w, right.x);
        EXPECT_EQ(left.w + right.w, pic.w);
        const PixelRect top = s.outputOf({0, 0, 319, 66}), bottom = s.outputOf({0, 67, 319, 199});
        EXPECT_EQ(top.y + top.h, bottom.y);
        EXPECT_EQ(top.h + bottom.h, pic.h);
    }
}

} // namespace
} // namespace blockshift::platform::sdl

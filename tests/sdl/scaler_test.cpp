// Which parts of the screen a present redraws, without a window.
#include <gtest/gtest.h>

#include "hosts/common/scaler.hpp"

namespace blockshift::platform::sdl {
namespace {

struct Case {
    const char* name;
    std::vector<std::pair<int, int>> changed; // screen pixels
    std::vector<ScreenRect> expected;
};

TEST(ChangedRects, RectanglesAroundChangesThatLieTogether) {
    std::vector<std::pair<int, int>> scattered;
    for (int y = 0; y < 200; y += 20) scattered.emplace_back(y, y);
    std::vector<ScreenRect> seven;
    for (int y = 0; y < 140; y += 20) seven.push_back({y, y, y, y});
    seven.push_back({140, 140, 180, 180});
    const Case cases[] = {
        {"nothing", {}, {}},
        {"the last pixel", {{319, 199}}, {{319, 199, 319, 199}}},
        {"the first pixel", {{0, 0}}, {{0, 0, 0, 0}}},
        {"close rows and columns share one", {{10, 50}, {25, 54}}, {{10, 50, 25, 54}}},
        {"rows far apart do not", {{10, 50}, {10, 55}}, {{10, 50, 10, 50}, {10, 55, 10, 55}}},
        {"columns far apart do not", {{10, 50}, {200, 51}}, {{10, 50, 10, 50}, {200, 51, 200, 51}}},
        // Inner edges go by blocks of 16 columns; the row's first and last change are exact.
        {"one row, both ends", {{3, 7}, {300, 7}}, {{3, 7, 15, 7}, {288, 7, 300, 7}}},
        {"one row, one block between", {{3, 7}, {40, 7}}, {{3, 7, 40, 7}}},
        {"a column beside a digit, on the same rows",
         {{82, 60}, {88, 63}, {150, 20}, {158, 62}, {150, 100}},
         {{150, 20, 150, 20}, {82, 60, 88, 63}, {158, 62, 158, 62}, {150, 100, 150, 100}}},
        {"more than the rectangles: the last joins the nearest", scattered, seven},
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

// The picture's place in any window, without a window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "hosts/common/letterbox.hpp"

namespace blockshift::platform {
namespace {

// The steps of 13 and 7 mix odd and even sizes, wide and tall, without trying every window.
TEST(Letterbox, EveryWindowGetsTheLargest4By3PictureCentred) {
    for (int w = 40; w <= 2600; w += 13) {
        for (int h = 30; h <= 1700; h += 7) {
            const PixelRect r = pictureRect(w, h);
            SCOPED_TRACE(::testing::Message() << w << " x " << h);
            ASSERT_LE(r.x + r.w, w);
            ASSERT_LE(r.y + r.h, h);
            // Doubling avoids halves. An odd leftover pixel has to go to one side, so the two
            // margins may differ by 1.
            ASSERT_LE(std::abs(2 * r.x + r.w - w), 1);
            ASSERT_LE(std::abs(2 * r.y + r.h - h), 1);
            ASSERT_LE(std::abs(3 * r.w - 4 * r.h), 3);
            // It fills the height or the width.
            ASSERT_TRUE(r.h == h || r.w >= w - 1);
        }
    }
}

TEST(Letterbox, WithIntegerScaleEveryWindowGetsTheLargestWholeRows4By3PictureCentred) {
    for (int w = 40; w <= 2600; w += 13) {
        for (int h = 30; h <= 1700; h += 7) {
            const PixelRect r = pictureRect(w, h, ScaleMode::integer);
            SCOPED_TRACE(::testing::Message() << w << " x " << h);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.w, w);
            ASSERT_LE(r.y + r.h, h);
            ASSERT_LE(std::abs(2 * r.x + r.w - w), 1);
            ASSERT_LE(std::abs(2 * r.y + r.h - h), 1);
            ASSERT_LE(std::abs(3 * r.w - 4 * r.h), 3); // 4:3 to the nearest pixel
            // 200 rows need 800 / 3 = 266.7 columns, so 267 is the narrowest window that holds
            // scale 1.
            if (h >= 200 && w >= 267) {
                ASSERT_EQ(r.h % 200, 0);
                const int next = r.h + 200;
                // Adding 1 before dividing by 3 rounds the width to the nearest pixel: 400 rows
                // give 1601 / 3 = 533.
                ASSERT_TRUE(next > h || (4 * next + 1) / 3 > w) << "a larger scale fits";
            } else {
                ASSERT_TRUE(r.h == h || r.w >= w - 1) << "a small window is filled one way";
            }
        }
    }
}

TEST(Letterbox, WindowSizesForAScale) {
    EXPECT_EQ(windowForScale(1), (PixelRect{0, 0, 267, 200}));
    EXPECT_EQ(windowForScale(3), (PixelRect{0, 0, 800, 600}));
    EXPECT_EQ(windowForScale(5), (PixelRect{0, 0, 1333, 1000}));
    // 1728 x 972 holds four times 200 rows but not five. In 1280 x 1024 five would fit the height,
    // but 1333 columns are too wide. A window too small for scale 1 still gets 1.
    EXPECT_EQ(scaleToFit(1920 * 9 / 10, 1080 * 9 / 10), 4);
    EXPECT_EQ(scaleToFit(1280, 1024), 4);
    EXPECT_EQ(scaleToFit(200, 100), 1);
}

TEST(Letterbox, AnOutputPixelShowsTheScreenPixelUnderItsCentreAlsoOutsideThePicture) {
    const PixelRect r{100, 0, 800, 600};
    EXPECT_EQ(toScreen(r, 100, 0), (ScreenPoint{0, 0}));
    EXPECT_EQ(toScreen(r, 101, 2), (ScreenPoint{0, 0}));
    EXPECT_EQ(toScreen(r, 102, 2), (ScreenPoint{1, 0})); // 2.5 columns a pixel: centre on the edge
    EXPECT_EQ(toScreen(r, 103, 3), (ScreenPoint{1, 1}));
    EXPECT_EQ(toScreen(r, 899, 599), (ScreenPoint{319, 199}));
    EXPECT_EQ(toScreen(r, 900, 600), (ScreenPoint{320, 200}));
    // Half a pixel left of the picture is -0.5 / 2.5 = -0.2, which must round down to -1. Cutting
    // towards zero would give column 0, which is inside the screen.
    EXPECT_EQ(toScreen(r, 99, -1), (ScreenPoint{-1, -1}));
    EXPECT_EQ(toScreen(r, 0, 0), (ScreenPoint{-40, 0}));
}

} // namespace
} // namespace blockshift::platform

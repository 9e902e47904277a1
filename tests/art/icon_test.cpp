// The icons as a desktop and a browser take them: the side they are named for, only the game's
// colours, clear where the desktop shows through, and a maskable one whose picture survives the
// mask.
#include "icon.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

namespace blockshift::art {
namespace {

struct IconCase {
    std::string what;
    int size;
    bool opaque;
    bool maskable;
};

std::vector<IconCase> everyIcon() {
    std::vector<IconCase> cases;
    for (const int size : kIconSizes)
        cases.push_back({"desktop " + std::to_string(size), size, false, false});
    for (const WebIcon& w : kWebIcons) cases.push_back({w.name, w.size, w.opaque, w.maskable});
    return cases;
}

std::vector<std::uint8_t> draw(const IconCase& c) {
    for (const WebIcon& w : kWebIcons)
        if (c.what == w.name) return drawWebIcon(w);
    return drawIcon(c.size);
}

TEST(Icons, AreTheirSizeInTheGamesColoursClearOnlyWhereTheyMayBe) {
    for (const IconCase& c : everyIcon()) {
        SCOPED_TRACE(c.what);
        const auto pixels = draw(c);
        ASSERT_EQ(pixels.size(), std::size_t(c.size) * std::size_t(c.size));
        std::size_t clear = 0, drawn = 0;
        for (const std::uint8_t p : pixels) {
            ASSERT_TRUE(p < 32 || p == kIconClear) << int(p);
            clear += p == kIconClear;
        }
        // An opaque icon stands on a plate, which shows at its corner.
        const std::uint8_t ground = c.opaque ? pixels[0] : kIconClear;
        for (const std::uint8_t p : pixels) drawn += p != ground;
        if (c.opaque)
            EXPECT_EQ(clear, 0u);
        else
            EXPECT_GT(clear, 0u);
        // The picture fills a good part of the icon, whatever stands behind it.
        EXPECT_GT(drawn, pixels.size() / 5);
    }
}

// A desktop shows the icon in a square of its size: a picture off centre by more than the
// half pixel an odd width leaves looks dropped into a corner.
TEST(Icons, SitInTheMiddleOfTheirSquare) {
    for (const int size : kIconSizes) {
        SCOPED_TRACE("desktop " + std::to_string(size));
        const auto pixels = drawIcon(size);
        int left = size, right = -1, top = size, bottom = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (pixels[std::size_t(y * size + x)] != kIconClear) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        EXPECT_LE(std::abs(left - (size - 1 - right)), 1) << left << ".." << right;
        EXPECT_LE(std::abs(top - (size - 1 - bottom)), 1) << top << ".." << bottom;
    }
}

TEST(Icons, TheMaskableOneDrawsOnlyInsideTheMasksCircle) {
    for (const WebIcon& w : kWebIcons) {
        if (!w.maskable) continue;
        const auto pixels = drawWebIcon(w);
        const double centre = w.size / 2.0, radius = 0.4 * w.size;
        for (int y = 0; y < w.size; ++y)
            for (int x = 0; x < w.size; ++x) {
                if (pixels[std::size_t(y * w.size + x)] == pixels[0]) continue;
                ASSERT_LE(std::hypot(x + 0.5 - centre, y + 0.5 - centre), radius)
                    << w.name << " at " << x << "," << y;
            }
    }
}

TEST(Icons, SmallerThanSixteenIsRefused) {
    EXPECT_THROW(drawIcon(15), std::runtime_error);
}

} // namespace
} // namespace blockshift::art

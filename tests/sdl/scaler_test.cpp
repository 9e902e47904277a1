// Which parts of the screen a present redraws, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hosts/common/scaler.hpp"

namespace blockshift::platform::sdl {
namespace {

// One comparison of two frames. Rectangles are left, top, right, bottom with both ends included,
// so a single pixel has equal corners; their order counts too.
struct Case {
    const char* name;
    std::vector<std::pair<int, int>> changed; // screen pixels
    std::vector<ScreenRect> expected;
};

TEST(ChangedRects, RectanglesAroundChangesThatLieTogether) {
    std::vector<std::pair<int, int>> scattered;
    // Ten lone pixels, from 0,0 to 180,180, but room for eight rectangles. The first seven keep
    // their own, and the eighth grows from 140,140 to take in 160 and 180.
    for (int y = 0; y < 200; y += 20) scattered.emplace_back(y, y);
    std::vector<ScreenRect> seven;
    for (int y = 0; y < 140; y += 20) seven.push_back({y, y, y, y});
    seven.push_back({140, 140, 180, 180});
    // Changes four rows apart share a rectangle, five apart do not. Across, columns 3 and 40 lie
    // in blocks 0 and 2 with one unchanged block between and are joined. Columns 3 and 300 are
    // split, and their inner edges fall on block borders: 15 ends block 0 and 288 = 18 * 16 starts
    // block 18.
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
        // The first comparison gives the history its baseline. The second then reports just the
        // pixels set to 9, as the palette is the same both times.
        history.compare(before, {});
        const Changes got = changedRects(history.compare(now, {}));
        // Entries past count are not part of the result, so they are left out of the comparison.
        EXPECT_EQ(std::vector<ScreenRect>(got.rects.begin(), got.rects.begin() + got.count),
                  c.expected)
            << c.name;
    }
}

TEST(Scaler, ARectangleCoversExactlyTheOutputPixelsThatShowIt) {
    for (const PixelRect& pic :
         {PixelRect{53, 0, 533, 400}, PixelRect{0, 0, 800, 600}, PixelRect{26, 20, 267, 200}}) {
        Scaler s;
        s.layout(pic, ScaleMode::integer);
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

// The picture pixels along one line of the output, from its grey levels (0 black, 255 white)
// where the picture alternates black and white pixels, starting with black: how much of the
// output each picture pixel covers, and over how many output pixels in a row an edge between
// two is softened at most.
struct Spans {
    std::vector<double> widths;
    int softest = 0;
};

Spans spansOf(const std::vector<int>& line) {
    Spans s;
    double acc = 0;
    int soft = 0;
    for (const int level : line) {
        const bool white = s.widths.size() % 2 == 1;
        const double own = white ? level / 255.0 : 1.0 - level / 255.0;
        soft = level > 0 && level < 255 ? soft + 1 : 0;
        s.softest = std::max(s.softest, soft);
        if (own > 1.0 - 1e-9) {
            acc += 1;
            continue;
        }
        // The rest of this output pixel is the next picture pixel's.
        s.widths.push_back(acc + own);
        acc = 1.0 - own;
    }
    s.widths.push_back(acc);
    return s;
}

TEST(Scaler, EveryPictureColumnAndRowIsEquallyWideAndTallAtTheUsualSizes) {
    struct Case {
        int w, h;
        ScaleMode mode;
        PixelRect picture;
    } cases[] = {
        {1067, 800, ScaleMode::sharp, {0, 0, 1067, 800}},
        {1366, 768, ScaleMode::sharp, {171, 0, 1024, 768}},
        {1920, 1080, ScaleMode::sharp, {240, 0, 1440, 1080}},
        {1067, 800, ScaleMode::integer, {0, 0, 1067, 800}},
        {1366, 768, ScaleMode::integer, {283, 84, 800, 600}},
        {1920, 1080, ScaleMode::integer, {293, 40, 1333, 1000}},
    };
    const std::array<std::uint32_t, 256> colours = [] {
        std::array<std::uint32_t, 256> c{};
        c[1] = 0xFFFFFFFFu;
        return c;
    }();
    for (const Case& c : cases) {
        const bool sharp = c.mode == ScaleMode::sharp;
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << (sharp ? " sharp" : " integer"));
        const PixelRect pic = pictureRect(c.w, c.h, c.mode);
        ASSERT_EQ(pic, c.picture);
        Scaler s;
        s.layout(pic, c.mode);
        for (const bool across : {true, false}) {
            SCOPED_TRACE(across ? "columns" : "rows");
            FrameBuffer frame{};
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) frame[y * 320 + x] = (across ? x : y) % 2;
            std::vector<std::uint32_t> out(static_cast<std::size_t>(c.w) * c.h, 0x12345678u);
            s.draw(frame, colours, {0, 0, 319, 199}, reinterpret_cast<std::uint8_t*>(out.data()),
                   c.w * 4);
            // The bars stay as they were; one line through the middle of the picture.
            if (pic.x > 0) {
                EXPECT_EQ(out[static_cast<std::size_t>(pic.y) * c.w + pic.x - 1], 0x12345678u);
            }
            if (pic.y > 0) {
                EXPECT_EQ(out[static_cast<std::size_t>(pic.y - 1) * c.w + pic.x], 0x12345678u);
            }
            std::vector<int> line;
            const int n = across ? pic.w : pic.h;
            for (int i = 0; i < n; ++i) {
                const int x = across ? pic.x + i : pic.x + pic.w / 2;
                const int y = across ? pic.y + pic.h / 2 : pic.y + i;
                line.push_back(static_cast<int>(out[static_cast<std::size_t>(y) * c.w + x] & 0xFF));
            }
            const Spans spans = spansOf(line);
            ASSERT_EQ(spans.widths.size(), across ? 320u : 200u);
            const double size = static_cast<double>(n) / (across ? 320 : 200);
            const auto [narrowest, widest] = std::minmax_element(spans.widths.begin(), spans.widths.end());
            if (sharp) {
                for (std::size_t i = 0; i < spans.widths.size(); ++i)
                    ASSERT_NEAR(spans.widths[i], size, 0.01) << "picture pixel " << i;
                EXPECT_LE(spans.softest, 1);
            } else {
                // Whole output pixels only, the nearest picture pixel's: rows all alike, columns
                // of two widths unless the picture is a multiple of 320 wide.
                EXPECT_EQ(spans.softest, 0);
                EXPECT_EQ(*narrowest, std::floor(size));
                EXPECT_EQ(*widest, std::ceil(size));
            }
        }
    }
}

TEST(Scaler, ASharpRectangleCoversTheOutputPixelsThatMixItWithItsNeighbours) {
    Scaler s;
    s.layout({0, 0, 1067, 800});
    // Column 1 spans 3.33 to 6.67 output pixels: pixels 3 to 6, shared with columns 0 and 2.
    EXPECT_EQ(s.outputOf({1, 0, 1, 0}), (PixelRect{3, 0, 4, 4}));
    EXPECT_EQ(s.outputOf({0, 0, 319, 199}), (PixelRect{0, 0, 1067, 800}));
    // Neighbouring rectangles overlap by the mixed pixel at most.
    const PixelRect left = s.outputOf({0, 0, 99, 199}), right = s.outputOf({100, 0, 319, 199});
    EXPECT_GE(left.x + left.w, right.x);
    EXPECT_LE(left.x + left.w, right.x + 1);
    // A change redrawn alone gives what the whole picture drawn again gives.
    const std::array<std::uint32_t, 256> colours = [] {
        std::array<std::uint32_t, 256> c{};
        for (int i = 0; i < 256; ++i) c[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010101);
        return c;
    }();
    FrameBuffer frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint32_t> whole(1067 * 800), part(1067 * 800);
    s.draw(frame, colours, {0, 0, 319, 199}, reinterpret_cast<std::uint8_t*>(part.data()), 1067 * 4);
    for (int x = 40; x < 48; ++x)
        for (int y = 30; y < 33; ++y) frame[y * 320 + x] = 200;
    s.draw(frame, colours, {40, 30, 47, 32}, reinterpret_cast<std::uint8_t*>(part.data()), 1067 * 4);
    s.draw(frame, colours, {0, 0, 319, 199}, reinterpret_cast<std::uint8_t*>(whole.data()), 1067 * 4);
    EXPECT_TRUE(part == whole);
}

} // namespace
} // namespace blockshift::platform::sdl

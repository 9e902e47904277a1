/*
 * Checks what the side panel shows: the move counter, digit pairs, the buttons in both looks, and
 * the dialog area that is saved, drawn over and restored. The fixture paints a synthetic sheet,
 * and a test draws through the game and compares the screen with the sheet at the place where the
 * image comes from. Since synthetic pixels are never 0, counting the zeros left on a cleared
 * screen proves that nothing else was drawn.
 */
#include <gtest/gtest.h>

#include "data/buttons.hpp"
#include "data/tiles.hpp"
#include "display/blitters.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "fixture.hpp"

namespace blockshift::display {
namespace {

using testing::GameOnPc;

struct Panel : ::testing::Test {
    GameOnPc m;
    void SetUp() override { testing::paintSyntheticTileSheet(m.g.pictures.tileSheet); }

    // Compares a w x h rectangle at (x, y) with the sheet at the same pitch of 320. It says
    // nothing about pixels around it, which is why the tests count zeros as well.
    bool showsImage(std::uint16_t sheetOffset, unsigned x, unsigned y, unsigned w, unsigned h) {
        for (unsigned r = 0; r < h; ++r)
            for (unsigned c = 0; c < w; ++c)
                if (m.screen()[screenOffset(x + c, y + r)] !=
                    m.g.pictures.tileSheet[sheetOffset + r * 320 + c])
                    return false;
        return true;
    }
};

TEST(Digits, Splitting) {
    struct Case {
        std::uint16_t value;
        std::array<std::uint8_t, 4> four;
    };
    // Digits come highest first with leading zeros kept: 705 gives 0, 7, 0, 5.
    for (const Case& c : {Case{10, {0, 0, 1, 0}}, Case{9999, {9, 9, 9, 9}}, Case{0, {0, 0, 0, 0}},
                          Case{1234, {1, 2, 3, 4}}, Case{705, {0, 7, 0, 5}}}) {
        std::array<std::uint8_t, 4> four{};
        splitFourDigits(c.value, four.data());
        EXPECT_EQ(four, c.four) << c.value;
    }
    std::uint8_t two[2];
    // splitTwoDigits gives digit values, formatTwoDigits the characters for them.
    splitTwoDigits(59, two);
    EXPECT_EQ(two[0], 5);
    EXPECT_EQ(two[1], 9);
    formatTwoDigits(7, two);
    EXPECT_EQ(two[0], '0');
    EXPECT_EQ(two[1], '7');
    formatTwoDigits(42, two);
    EXPECT_EQ(two[0], '4');
    EXPECT_EQ(two[1], '2');
}

TEST_F(Panel, CounterShowsFourDigitImages) {
    struct Case {
        std::uint16_t value;
        std::array<std::uint8_t, 4> shown;
    };
    // Anything above 9999 is shown as 9999 and not cut to its last four digits: 10000 must not
    // turn into 0000.
    for (const Case& c : {Case{10, {0, 0, 1, 0}}, Case{9999, {9, 9, 9, 9}}, Case{0, {0, 0, 0, 0}},
                          Case{10000, {9, 9, 9, 9}}, Case{65535, {9, 9, 9, 9}}}) {
        m.screen().fill(0);
        showCounter(m.g, c.value);
        EXPECT_EQ(m.g.text.counterDigits, c.shown) << c.value;
        // The steps of 8 equal the width of a digit image, so the four images touch without
        // overlapping and cover 4 * 96 pixels.
        const unsigned xs[4] = {66, 74, 82, 90};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(showsImage(data::digitImages[c.shown[i]], xs[i], 161, 8, 12))
                << c.value << " digit " << i;
        EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0), 64000 - 4 * 8 * 12);
    }
}

TEST_F(Panel, DigitPairDrawsNothingForAValueThatIsNoDigit) {
    // The value 10 has no image, so its place stays empty, but the second digit keeps its own
    // place 8 pixels on.
    drawDigitPair(m.g, 10, 3, screenOffset(200, 100));
    EXPECT_EQ(m.screen()[screenOffset(200, 100)], 0);
    EXPECT_TRUE(showsImage(data::digitImages[3], 208, 100, 8, 12));
    EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0), 64000 - 8 * 12);
}

TEST_F(Panel, ButtonLooks) {
    for (std::uint16_t k = 1; k <= 14; ++k) {
        // Buttons are numbered from 1, the table from 0.
        const data::ButtonRecord& b = data::buttonTable[k - 1];
        const unsigned x = b.screen % 320, y = b.screen / 320;
        // Any non-zero flag means pressed. 1 and 0x8000 have a single bit at either end, so a test
        // of only the low or only the high byte would fail.
        for (std::uint16_t flag :
             {std::uint16_t{0xFFFF}, std::uint16_t{1}, std::uint16_t{0x8000}}) {
            m.screen().fill(0);
            drawButton(m.g, k, flag);
            EXPECT_TRUE(showsImage(b.pressed, x, y, b.width, b.height)) << k << " " << flag;
            EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0),
                      64000 - b.width * b.height);
        }
        // The normal look is drawn over the pressed one without clearing; as both have the same
        // size, it must cover it fully and the number of zeros stays the same.
        drawButton(m.g, k, 0);
        EXPECT_TRUE(showsImage(b.normal, x, y, b.width, b.height)) << k;
        EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0), 64000 - b.width * b.height);
    }
}

TEST_F(Panel, ClockButtonPressedThenNormal) {
    m.screen().fill(0);
    drawButton(m.g, 6, 0xFFFF);
    drawButton(m.g, 6, 0);
    EXPECT_TRUE(showsImage(screenOffset(196, 0), 5, 51, 16, 14));
    EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0), 64000 - 16 * 14);
}

TEST_F(Panel, NoButtonOutsideOneToFourteen) {
    // As buttons map to entry k - 1, 0 would reach in front of the table and 15 behind it.
    for (std::uint16_t k : {0, 15, 0xFFFF}) drawButton(m.g, k, 0xFFFF);
    EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0), 64000);
}

TEST_F(Panel, DialogAreaSaveDrawRestore) {
    FrameBuffer& fb = m.screen();
    // The value changes by 31 along a row and by 193 from row to row, so a restore that is off by
    // a pixel or a row is noticed.
    for (std::size_t i = 0; i < fb.size(); ++i) fb[i] = static_cast<std::uint8_t>(i * 31 + i / 320);
    const FrameBuffer before = fb;
    saveDialogArea(m.g);
    // Wipes the full 160 x 130 area first, so the comparison can succeed only if every pixel is
    // put back.
    for (unsigned y = 40; y < 170; ++y)
        for (unsigned x = 80; x < 240; ++x) fb[screenOffset(x, y)] = 0;
    drawFilePanel(m.g);
    drawFrame(fb, 160, 130, screenOffset(80, 40));
    restoreDialogArea(m.g);
    EXPECT_EQ(testing::countDifferences(before, fb), 0u);

    // Where the two pieces of the save area hold which rows.
    EXPECT_EQ(m.g.pictures.tileSheet[49280], before[screenOffset(80, 40)]);
    // The area is packed at 160 bytes a row. Its first 97 rows (40 to 136) take 15520 bytes at the
    // end of the tile sheet, 49280 to 64799, and overwrite what was there; the other 33 rows (137
    // to 169) fill the 5280 bytes of the tail.
    EXPECT_EQ(m.g.pictures.tileSheet[64799], before[screenOffset(239, 136)]);
    EXPECT_EQ(m.g.pictures.dialogSaveTail[0], before[screenOffset(80, 137)]);
    EXPECT_EQ(m.g.pictures.dialogSaveTail[5279], before[screenOffset(239, 169)]);
}

TEST_F(Panel, FilePanelComesFromTheEndPictureSheet) {
    auto& win = m.g.pictures.winSheet;
    // Values stay within 1 to 251, so 0 marks only what was not drawn, and a period of 251 does
    // not line up with the row length of 320.
    for (std::size_t i = 0; i < win.size(); ++i) win[i] = static_cast<std::uint8_t>(1 + i % 251);
    drawFilePanel(m.g);
    std::size_t drawn = 0;
    for (unsigned y = 0; y < 200; ++y)
        for (unsigned x = 0; x < 320; ++x) {
            const bool inside = x >= 80 && x < 239 && y >= 75 && y < 118;
            // The panel's corner (80, 75) comes from (160, 131) of the sheet.
            const std::uint8_t expected = inside ? win[screenOffset(x + 80, y + 56)] : 0;
            ASSERT_EQ(m.screen()[screenOffset(x, y)], expected) << x << "," << y;
            drawn += inside;
        }
    EXPECT_EQ(drawn, 159u * 43u);
}

} // namespace
} // namespace blockshift::display

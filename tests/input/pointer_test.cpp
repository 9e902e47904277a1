#include <gtest/gtest.h>

#include "data/pointer_image.hpp"
#include "input/pointer.hpp"
#include "input/rig.hpp"

namespace blockshift::input {
namespace {

using testing::Rig;

// A screen where every pixel tells its place, so any misplaced byte shows.
void paintPattern(FrameBuffer& screen) {
    for (std::size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<std::uint8_t>(1 + (i * 7 + i / 320) % 47);
}

class Pointer : public ::testing::Test {
  protected:
    Rig rig;
    Game& g = rig.g;

    Pointer() {
        g.pointer.inputMode = 0xFF;
        rig.pc.mouseHorizontalRange(0, 312);
        rig.pc.mouseVerticalRange(0, 192);
    }
    // A screen where every pixel tells its place, with the pointer's first background saved
    // from it, as the device choice does.
    void paint() {
        paintPattern(g.screen());
        savePointerBackground(g);
    }
    void moveTo(int x, int y) {
        rig.host.mouseMove(rig.refresh(), x, y);
        rig.deliver();
    }
    void buttons(std::uint8_t b) {
        rig.host.mouseButtons(rig.refresh(), b);
        rig.deliver();
        pollButtons(g);
    }
    // One pass of a main loop with nothing of its own to draw.
    void frame() {
        pollPointer(g);
        restorePointerBackground(g);
        drawPointer(g);
        rig.pc.waitRetrace();
    }
};

TEST_F(Pointer, ButtonFlagsFollowTheirRules) {
    struct Step {
        std::uint8_t buttons, left, right;
        const char* what;
    };
    const Step steps[] = {
        {2, 0x00, 0xFF, "right alone"},
        {3, 0xFF, 0xFF, "left joins: right keeps its value"},
        {1, 0xFF, 0xFF, "right let go under the left: still kept"},
        {0, 0x00, 0x00, "both up"},
        {3, 0xFF, 0x00, "both at once: right keeps 0"},
        {2, 0x00, 0xFF, "left let go: right seen again"},
    };
    for (const auto& s : steps) {
        buttons(s.buttons);
        EXPECT_EQ(g.pointer.leftButton, s.left) << s.what;
        EXPECT_EQ(g.pointer.rightButton, s.right) << s.what;
    }
}

TEST_F(Pointer, PollPointerTakesThePositionAndTheButtons) {
    moveTo(200, 150);
    rig.host.mouseButtons(rig.refresh(), 1);
    rig.deliver();
    pollPointer(g);
    EXPECT_EQ(g.pointer.pointerX, 200);
    EXPECT_EQ(g.pointer.pointerY, 150);
    EXPECT_EQ(g.pointer.pointerPosition, 150 * 320 + 200);
    EXPECT_EQ(g.pointer.leftButton, 0xFF);
}

TEST_F(Pointer, DrawsTheImageAtTheExactPositionAndRestoresWhatWasUnder) {
    rig.host.keepLastFrame();
    paint();
    const FrameBuffer before = g.screen();
    moveTo(101, 50);
    frame();
    const FrameBuffer& screen = g.screen();
    for (unsigned row = 0; row < data::kPointerHeight; ++row)
        for (unsigned col = 0; col < data::kPointerWidth; ++col) {
            const std::uint8_t pixel = data::pointerImage[row][col];
            const std::size_t at = screenOffset(101 + col, 50 + row);
            EXPECT_EQ(screen[at], pixel != 0 ? pixel : before[at]) << row << ", " << col;
        }
    // What the display showed while waiting is the screen with the pointer on it.
    EXPECT_EQ(testing::screenDiff(rig.host.lastFrame(), screen), "");
    restorePointerBackground(g);
    EXPECT_EQ(testing::screenDiff(g.screen(), before), "");
}

TEST_F(Pointer, LeavesNoTrailAcrossTheScreen) {
    paint();
    const FrameBuffer before = g.screen();
    for (auto [x, y] : {std::pair{0, 0}, {311, 0}, {312, 192}, {3, 191}, {160, 100}, {159, 99}}) {
        moveTo(x, y);
        frame();
    }
    restorePointerBackground(g);
    EXPECT_EQ(testing::screenDiff(g.screen(), before), "");
}

TEST_F(Pointer, BackgroundBlockStartsAtTheEvenOffsetBeforeAnOddX) {
    paintPattern(g.screen());
    moveTo(311, 20);
    pollPointer(g);
    savePointerBackground(g);
    for (unsigned row = 0; row < kPointerBlockRows; ++row)
        for (unsigned col = 0; col < kPointerBlockWidth; ++col)
            EXPECT_EQ(g.pointer.pointerBackground[row * kPointerBlockWidth + col],
                      g.screen()[screenOffset(310 + col, 20 + row)])
                << row << ", " << col;
}

TEST_F(Pointer, BlockIsCutAtTheEndOfTheScreen) {
    paint();
    const FrameBuffer before = g.screen();
    moveTo(312, 192);
    frame();
    const FrameBuffer& screen = g.screen();
    // The arrow's last visible pixel lands on the last pixel of the screen.
    EXPECT_EQ(screen[screenOffset(319, 199)], data::pointerImage[7][7]);
    EXPECT_EQ(screen[screenOffset(318, 199)], data::pointerImage[7][6]);
    // Rows 200 to 202 of the block do not exist; what was saved of the others comes back.
    restorePointerBackground(g);
    EXPECT_EQ(testing::screenDiff(g.screen(), before), "");
}

TEST_F(Pointer, RightEdgeRunsSpillIntoTheNextRowAndComeBackUnchanged) {
    paintPattern(g.screen());
    moveTo(312, 10);
    pollPointer(g);
    savePointerBackground(g);
    // Run 0 covers x 312 to 319 of row 10, then x 0 and 1 of row 11.
    EXPECT_EQ(g.pointer.pointerBackground[8], g.screen()[screenOffset(0, 11)]);
    EXPECT_EQ(g.pointer.pointerBackground[9], g.screen()[screenOffset(1, 11)]);
}

TEST(PointerKeyboardMode, NoPointerAppearsAndTheCornerIsRewrittenWithItsOwnCopy) {
    Rig rig;
    Game& g = rig.g;
    paintPattern(g.screen());
    savePointerBackground(g); // as level set-up does after a new picture
    const FrameBuffer before = g.screen();
    rig.host.mouseMove(0, 200, 100);
    rig.host.mouseButtons(0, 1);
    for (int i = 0; i < 5; ++i) {
        pollPointer(g);
        restorePointerBackground(g);
        drawPointer(g);
        rig.pc.waitRetrace();
    }
    EXPECT_EQ(testing::screenDiff(g.screen(), before), "");
    EXPECT_EQ(g.pointer.pointerPosition, 0);
    EXPECT_EQ(g.pointer.drawnPointerPosition, 0);
    EXPECT_EQ(g.pointer.leftButton, 0);
    // The corner block really is written back from the saved copy.
    g.pointer.pointerBackground.fill(0);
    restorePointerBackground(g);
    for (unsigned y = 0; y < kPointerBlockRows; ++y)
        for (unsigned x = 0; x < kPointerBlockWidth; ++x)
            EXPECT_EQ(g.screen()[screenOffset(x, y)], 0) << x << ", " << y;
    EXPECT_EQ(g.screen()[screenOffset(kPointerBlockWidth, 0)], before[kPointerBlockWidth]);
}

TEST_F(Pointer, WaitFramesLetsNFramesPassWithThePointerFollowingTheMouse) {
    rig.host.keepLastFrame();
    paint();
    const FrameBuffer before = g.screen();
    rig.host.mouseMove(rig.refresh() + 5, 40, 30);
    const std::uint64_t start = rig.refresh();
    waitFrames(g, 23);
    EXPECT_EQ(rig.refresh() - start, 23u);
    EXPECT_EQ(g.pointer.pointerPosition, screenOffset(40, 30));
    // The pointer was on the display while the frames passed, and is off the screen now.
    EXPECT_EQ(rig.host.lastFrame()[screenOffset(40, 30)], data::pointerImage[0][0]);
    EXPECT_EQ(testing::screenDiff(g.screen(), before), "");
}

TEST(ResetMouseDriver, IsSafeWithoutADriver) {
    Rig rig(false);
    resetMouseDriver(rig.g);
    EXPECT_EQ(rig.pc.mouseReset(), 0);
}

} // namespace
} // namespace blockshift::input

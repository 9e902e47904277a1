// The BIOS keyboard buffer and the mouse driver of the PC model.
#include <gtest/gtest.h>

#include "platform_fixture.hpp"

namespace blockshift::platform {
namespace {

using testing::PcTest;

KeyStroke letter(int i) {
    return {static_cast<std::uint8_t>(0x10 + i), static_cast<std::uint8_t>('a' + i)};
}

TEST_F(PcTest, KeystrokesComeOutInTheOrderTyped) {
    EXPECT_FALSE(pc.keyAvailable());
    EXPECT_EQ(pc.readKey(), KeyStroke{}); // never waits
    for (int i = 0; i < 3; ++i) host.key(0, letter(i));
    pc.idle();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pc.keyAvailable());
        EXPECT_EQ(pc.readKey(), letter(i));
    }
    EXPECT_FALSE(pc.keyAvailable());
}

TEST_F(PcTest, AFullBufferOfFifteenDropsTheNewestKeys) {
    for (int i = 0; i < 18; ++i) host.key(0, letter(i));
    pc.idle();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(pc.readKey(), letter(i)) << i;
    EXPECT_FALSE(pc.keyAvailable());
    // Room again, and the ring goes on past its end.
    for (int i = 0; i < 20; ++i) host.key(1, letter(i));
    pc.waitRetrace();
    pc.idle();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pc.readKey(), letter(i));
    for (int i = 20; i < 25; ++i) host.key(2, letter(i));
    pc.waitRetrace();
    pc.idle();
    for (int i = 10; i < 15; ++i) EXPECT_EQ(pc.readKey(), letter(i));
    for (int i = 20; i < 25; ++i) EXPECT_EQ(pc.readKey(), letter(i));
    EXPECT_FALSE(pc.keyAvailable());
}

TEST_F(PcTest, ShiftFlagsAreTheHostsBiosBits) {
    EXPECT_EQ(pc.shiftFlags(), 0);
    host.shiftFlags(0, 0x02); // left Shift
    pc.idle();
    EXPECT_EQ(pc.shiftFlags(), 0x02);
    host.shiftFlags(1, 0x05); // right Shift and Ctrl
    pc.waitRetrace();
    pc.idle();
    EXPECT_EQ(pc.shiftFlags(), 0x05);
}

struct MouseReading {
    std::uint16_t x, y, buttons;
    friend bool operator==(const MouseReading&, const MouseReading&) = default;
};
MouseReading readMouse(Pc& pc) {
    MouseReading r{};
    pc.mouseState(r.x, r.y, r.buttons);
    return r;
}

TEST_F(PcTest, MousePositionsAreClampedToTheRanges) {
    EXPECT_EQ(pc.mouseReset(), 0xFFFF);
    pc.mouseHideCursor();
    EXPECT_EQ(readMouse(pc), (MouseReading{160, 100, 0}));
    pc.mouseHorizontalRange(0, 312);
    pc.mouseVerticalRange(192, 0); // either order
    pc.mouseSetPosition(160, 100);
    EXPECT_EQ(readMouse(pc), (MouseReading{160, 100, 0}));

    struct Case {
        int hostX, hostY;
        std::uint16_t x, y;
    } cases[] = {
        {0, 0, 0, 0},       {312, 192, 312, 192}, {319, 199, 312, 192},
        {-40, 500, 0, 192}, {400, -3, 312, 0},    {100, 50, 100, 50},
    };
    std::uint64_t r = 0;
    for (const Case& c : cases) {
        host.mouseMove(r, c.hostX, c.hostY);
        pc.idle(); // the event
        EXPECT_EQ(readMouse(pc), (MouseReading{c.x, c.y, 0})) << c.hostX << "," << c.hostY;
        pc.waitRetrace();
        r = host.presented();
    }
    pc.mouseSetPosition(500, 500);
    EXPECT_EQ(readMouse(pc), (MouseReading{312, 192, 0}));
    pc.mouseHorizontalRange(10, 20); // narrowing a range moves the position into it
    EXPECT_EQ(readMouse(pc).x, 20);
}

TEST_F(PcTest, MouseButtonsAreBitsZeroAndOne) {
    pc.mouseReset();
    const std::uint8_t states[] = {1, 3, 2, 0};
    for (std::uint8_t b : states) {
        host.mouseButtons(host.presented(), b);
        pc.idle();
        EXPECT_EQ(readMouse(pc).buttons, b);
        pc.waitRetrace();
    }
}

TEST_F(PcTest, AClickBetweenTwoPollsIsNotLost) {
    pc.mouseReset();
    // Press and release arrive in one pump, as a touchpad tap does.
    host.mouseButtons(0, 1);
    host.mouseButtons(0, 0);
    pc.idle();
    // Every poll of this frame sees the button down (the game polls twice a frame) ...
    EXPECT_EQ(readMouse(pc).buttons, 1);
    EXPECT_EQ(readMouse(pc).buttons, 1);
    // ... and the next frame sees it up.
    pc.waitRetrace();
    EXPECT_EQ(readMouse(pc).buttons, 0);
}

TEST_F(PcTest, AClickNoPollSawExpiresAfterTheFrameThatFollowsIt) {
    pc.mouseReset();
    host.mouseButtons(0, 1);
    host.mouseButtons(0, 0);
    pc.idle();
    pc.waitRetrace(); // the frame after the click: its polls would still see it ...
    pc.waitRetrace(); // ... but nothing polled, and it is gone
    EXPECT_EQ(readMouse(pc).buttons, 0);

    host.mouseButtons(host.presented(), 2);
    host.mouseButtons(host.presented(), 0);
    pc.idle();
    pc.waitRetrace();
    EXPECT_EQ(readMouse(pc).buttons, 2) << "seen by a poll of the next frame";
}

TEST(PcWithoutMouse, EveryDriverCallIsHarmless) {
    testing::TempDir dir;
    HeadlessHost host(dir.path(), false);
    Pc pc(host);
    host.mouseMove(0, 50, 60);
    host.mouseButtons(0, 1);
    pc.idle();
    EXPECT_EQ(pc.mouseReset(), 0);
    pc.mouseHideCursor();
    pc.mouseHorizontalRange(0, 312);
    pc.mouseVerticalRange(0, 192);
    pc.mouseSetPosition(160, 100);
    std::uint16_t x = 1, y = 1, b = 1;
    pc.mouseState(x, y, b);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(b, 0);
}

} // namespace
} // namespace blockshift::platform

#include <gtest/gtest.h>

#include "input/keyboard.hpp"
#include "input/rig.hpp"

namespace blockshift::input {
namespace {

using testing::Rig;

// Keystrokes through the BIOS buffer, translated by hand one call at a time.
class TranslateKey : public ::testing::Test {
  protected:
    Rig rig{true, false};
    Game& g = rig.g;

    // Puts the keystrokes into the BIOS buffer (the host hands them over at a yield point).
    void press(std::initializer_list<platform::KeyStroke> keys, std::uint8_t shift = 0) {
        for (const auto& k : keys) {
            if (shift != 0)
                rig.host.keyWithShift(rig.refresh(), k, shift);
            else
                rig.host.key(rig.refresh(), k);
        }
        rig.deliver();
    }
};

TEST_F(TranslateKey, NoKeystrokeChangesNothing) {
    g.keyboard.keyMailbox = 'x';
    g.keyboard.shiftState = 3;
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, 'x');
    EXPECT_EQ(g.keyboard.shiftState, 3);
}

TEST_F(TranslateKey, TakesOneKeystrokePerCallInTheOrderTyped) {
    press({testing::typed('A'), testing::kEnter});
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, 'a');
    EXPECT_TRUE(rig.pc.keyAvailable());
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, 'R'); // replaces the unconsumed "a"
    EXPECT_FALSE(rig.pc.keyAvailable());
}

TEST_F(TranslateKey, KeysWithoutACodeRewriteShiftStateAndLeaveTheMailbox) {
    g.keyboard.keyMailbox = ' ';
    press({testing::kF5}, 0x02); // left Shift
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, ' ');
    EXPECT_EQ(g.keyboard.shiftState, 2);

    press({testing::kDigit1, {0x02, '!'}});
    translateKey(g);
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, ' ');
    EXPECT_EQ(g.keyboard.shiftState, 0);
}

TEST_F(TranslateKey, ShiftStateKeepsOnlyTheTwoShiftBits) {
    press({testing::kUp}, 0x0F); // both Shifts, Ctrl and Alt
    translateKey(g);
    EXPECT_EQ(g.keyboard.shiftState, 3);
    EXPECT_EQ(g.keyboard.keyMailbox, 'I'); // a held Shift gives the same code
}

TEST_F(TranslateKey, CursorKeysFollowTheSelectionAtTheMomentOfTranslation) {
    press({testing::kSpace, testing::kUp, testing::kRight});
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, ' ');
    // The Space was not consumed, so the selection is still a column.
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, 'I');
    g.play.keySelection = makeMove(2, 1);
    translateKey(g);
    EXPECT_EQ(g.keyboard.keyMailbox, 'I'); // Right on a row
}

TEST(TickHandler, FillsTheMailboxOneKeyPerTickAndCountsEveryTick) {
    Rig rig;
    rig.host.key(0, testing::typed('p'));
    rig.host.key(0, testing::kEsc);
    rig.runTicks(1);
    EXPECT_EQ(rig.g.keyboard.keyMailbox, 'p');
    rig.runTicks(1);
    EXPECT_EQ(rig.g.keyboard.keyMailbox, '!');
    rig.runTicks(100);
    EXPECT_EQ(rig.g.clock.tickCount, rig.pc.ticks());
}

TEST(TickHandler, TickCountWrapsAfter65535) {
    Rig rig;
    rig.g.clock.tickCount = 0xFFFF;
    game::tickHandler(rig.g);
    EXPECT_EQ(rig.g.clock.tickCount, 0);
}

} // namespace
} // namespace blockshift::input

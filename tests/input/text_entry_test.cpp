/*
 * Checks the two blocking input routines, readName and waitKeyOrClick, by scheduling keys and
 * clicks by refresh number and then making the call. The whole script, with its ending key or
 * click, must be scheduled first, because the call itself lets time pass and returns only once
 * that input arrives. Results are read from the name buffer, the key mailbox, the screen and the
 * refresh reached on return. Clicks are tried in mouse mode, set by inputMode 0xFF, and in the
 * mode a new Rig starts in.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/font.hpp"
#include "display/text.hpp"
#include "input/pointer.hpp"
#include "input/rig.hpp"
#include "input/text_entry.hpp"

namespace blockshift::input {
namespace {

using testing::Rig;
namespace keys = testing;

// 100 * 320 + 160 = 32160, which fits in 16 bits.
constexpr std::uint16_t kFieldAt = screenOffset(160, 100);

// A glyph's width is the distance to the next entry of glyphOffsets, so the table needs one entry
// more than there are glyphs. A character the font lacks adds nothing.
unsigned widthOf(const std::string& letters) {
    unsigned width = 0;
    for (char c : letters)
        for (std::size_t i = 0; i < data::kGlyphCount; ++i)
            if (data::fontChars[i] == static_cast<std::uint8_t>(c)) {
                width += data::glyphOffsets[i + 1] - data::glyphOffsets[i];
                break;
            }
    return width;
}

// The buffer holds seven letters and one guard byte. Filled with '#', it shows which bytes
// readName wrote.
class ReadName : public ::testing::Test {
  protected:
    Rig rig;
    Game& g = rig.g;
    std::array<std::uint8_t, 8> buffer{};

    ReadName() {
        buffer.fill('#');
        // A picture under the field, so that erased glyphs show as black.
        for (unsigned y = 95; y < 115; ++y)
            for (unsigned x = 150; x < 260; ++x) g.screen()[screenOffset(x, y)] = 7;
    }
    std::string typedName() const { return std::string(buffer.begin(), buffer.begin() + 7); }
    void run() { readName(g, buffer.data(), kFieldAt); }

    // The field as it should look: the letters' glyphs side by side from the field's start,
    // `blackWidth` pixels of the 9 glyph rows black.
    FrameBuffer expectedScreen(const FrameBuffer& start, const std::string& letters,
                               unsigned blackWidth) {
        // drawGlyph draws on the live screen, so that screen is borrowed and put back. Callers
        // pass g.screen() by reference to screenDiff in the same expression, and without the
        // restore they would compare the expected picture with itself.
        FrameBuffer saved = g.screen();
        g.screen() = start;
        for (unsigned y = 0; y < kGlyphRows; ++y)
            for (unsigned x = 0; x < blackWidth; ++x) g.screen()[kFieldAt + y * 320 + x] = 0;
        std::uint16_t pen = kFieldAt;
        for (char c : letters) pen += display::drawGlyph(g, static_cast<std::uint8_t>(c), pen);
        FrameBuffer expected = g.screen();
        g.screen() = saved;
        return expected;
    }
};

TEST_F(ReadName, EnterAtOnceLeavesTheBufferAlone) {
    rig.type({keys::kEnter});
    run();
    EXPECT_EQ(g.text.nameLength, 0);
    EXPECT_EQ(typedName(), "#######");
    EXPECT_EQ(g.keyboard.keyMailbox, 0);
}

// 'B' is stored as 'b'; the digit, F1, the space and the cursor key add nothing, which leaves
// "bob".
TEST_F(ReadName, TakesLettersAndEndsWithEnterOrEscKeepingThem) {
    for (auto end : {keys::kEnter, keys::kEsc}) {
        buffer.fill('#');
        rig.type({keys::typed('B'), keys::typed('o'), keys::kDigit1, keys::kF1, keys::kSpace,
                  keys::kUp, keys::typed('b'), end});
        run();
        EXPECT_EQ(g.text.nameLength, 3);
        EXPECT_EQ(typedName(), "bob####");
        EXPECT_EQ(g.keyboard.keyMailbox, 0);
    }
}

// The letters arrive 2 to 37 refreshes from now and Backspace at 50, so 'h' meets a full field.
// Backspace then removes 'g' and 'z' takes its place. The black area stays as wide as "abcdefg",
// the longest text shown.
TEST_F(ReadName, EighthLetterIsNotTakenUntilABackspaceMakesRoom) {
    const FrameBuffer start = g.screen();
    rig.type("abcdefgh");
    const std::uint64_t last = rig.type({keys::kBackspace, keys::typed('z'), keys::kEnter}, 50);
    run();
    EXPECT_GE(rig.refresh(), last);
    EXPECT_EQ(g.text.nameLength, 7);
    EXPECT_EQ(typedName(), "abcdefz");
    EXPECT_EQ(buffer[7], '#');
    EXPECT_EQ(testing::screenDiff(g.screen(), expectedScreen(start, "abcdefz", widthOf("abcdefg"))),
              "");
}

// Backspace also puts a space in the buffer: "abc<<x" goes from "abc" to "a", two spaces, then
// "ax" and one space. For "miw<<l" the pen goes back from 24 to 14 to 10, and the 8-wide 'l' ends
// at 18, leaving columns 18 to 23 black.
TEST_F(ReadName, BackspaceErasesByTheWidthOfEachGlyph) {
    struct Case {
        std::string typedLetters; // with '<' for Backspace
        std::string name;         // the buffer's first three bytes afterwards
        std::string shown;
        std::string widest; // the most letters that stood in the field at once
    };
    const Case cases[] = {
        {"abc<<x", "ax ", "ax", "abc"},
        {"miw<<l", "ml ", "ml", "miw"}, // widths 10, 4, 10 then 8
        {"<<q", "q##", "q", ""},        // Backspace in an empty field does nothing
        {"i<", " ##", "", "i"},
    };
    const FrameBuffer start = g.screen();
    for (const auto& c : cases) {
        g.screen() = start;
        buffer.fill('#');
        // The refresh count runs on from case to case, so times are taken from the present one.
        std::uint64_t at = rig.refresh() + 2;
        for (char ch : c.typedLetters) {
            rig.host.key(at, ch == '<' ? keys::kBackspace : keys::typed(ch));
            at += 5;
        }
        rig.host.key(at, keys::kEnter);
        run();
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 3), c.name) << c.typedLetters;
        EXPECT_EQ(g.text.nameLength, c.shown.size()) << c.typedLetters;
        EXPECT_EQ(
            testing::screenDiff(g.screen(), expectedScreen(start, c.shown, widthOf(c.widest))), "")
            << c.typedLetters;
    }
}

TEST_F(ReadName, AKeyTypedBeforeTheFieldOpensDoesNotFeedIt) {
    g.keyboard.keyMailbox = 'q';
    rig.type({keys::typed('a'), keys::kEnter});
    run();
    EXPECT_EQ(typedName(), "a######");
}

// The click is over by refresh 4 and 'k' comes at 10; had the click ended the entry, the buffer
// would still be all '#'.
TEST_F(ReadName, ClicksDoNothing) {
    g.pointer.inputMode = 0xFF;
    rig.host.mouseButtons(rig.refresh() + 2, 1);
    rig.host.mouseButtons(rig.refresh() + 4, 0);
    rig.type({keys::typed('k'), keys::kEnter}, 10);
    run();
    EXPECT_EQ(typedName(), "k######");
}

class WaitKeyOrClick : public ::testing::Test {
  protected:
    Rig rig;
    Game& g = rig.g;
};

TEST_F(WaitKeyOrClick, AButtonHeldOnEntryMustBeReleasedAndClickedAgain) {
    g.pointer.inputMode = 0xFF;
    rig.host.mouseButtons(0, 1);
    // Hands over the press, so the button is already down when the wait begins.
    rig.pc.idle();
    const std::uint64_t start = rig.refresh();
    rig.host.mouseButtons(start + 10, 0); // the release of the held button: no end
    rig.host.mouseButtons(start + 20, 1);
    rig.host.mouseButtons(start + 30, 0);
    waitKeyOrClick(g);
    // The exact refresh shows that a click counts at its release: neither the release at 10 nor
    // the press at 20 ends the wait.
    EXPECT_EQ(rig.refresh(), start + 30);
}

TEST_F(WaitKeyOrClick, RightButtonNeverEndsIt) {
    g.pointer.inputMode = 0xFF;
    const std::uint64_t start = rig.refresh();
    rig.host.mouseButtons(start + 5, 2);
    rig.host.mouseButtons(start + 10, 0);
    const std::uint64_t key = rig.type({keys::kSpace}, 20);
    waitKeyOrClick(g);
    // A lower bound, since the key is picked up by a tick at or after its refresh.
    EXPECT_GE(rig.refresh(), key);
}

// The digit comes at 2, F5 at 7 and the ender at 12, so returning before 12 would mean an earlier
// key ended the wait. F1 and the cursor key end it here, though readName passes over them.
TEST_F(WaitKeyOrClick, EndsOnlyWithAKeyThatGivesACode) {
    const platform::KeyStroke enders[] = {keys::typed('x'), keys::kSpace, keys::kEnter,
                                          keys::kEsc,       keys::kF1,    keys::kUp};
    for (const auto& ender : enders) {
        g.keyboard.keyMailbox = 'q'; // from before the wait: does not end it
        const std::uint64_t last = rig.type({keys::kDigit1, keys::kF5, ender});
        waitKeyOrClick(g);
        EXPECT_GE(rig.refresh(), last) << int(ender.scan);
        EXPECT_EQ(g.keyboard.keyMailbox, 0);
    }
}

// inputMode is left as the Rig sets it, so the click at 2 to 4 is ignored and the wait lasts until
// the key at 20.
TEST(WaitKeyOrClickKeyboardMode, AClickDoesNotEndIt) {
    Rig rig;
    rig.host.mouseButtons(rig.refresh() + 2, 1);
    rig.host.mouseButtons(rig.refresh() + 4, 0);
    const std::uint64_t key = rig.type({testing::typed('m')}, 20);
    waitKeyOrClick(rig.g);
    EXPECT_GE(rig.refresh(), key);
}

} // namespace
} // namespace blockshift::input

/*
 * Position and wording of each message stand in a line array, from which a constant byte block is
 * built at compile time; a message of several lines becomes one block, its lines in array order.
 */
#pragma once
// The texts of the device choice, the two-player messages and the pause.
#include "data/text_block.hpp"

namespace blockshift::data {

inline constexpr TextLine kNoMouseLines[] = {{97, 85, "no mouse found"},
                                             {85, 100, "keyboard mode on"}};
inline constexpr TextLine kMouseFoundLines[] = {{68, 80, "mouse system detected"},
                                                {14, 95, "press m and k for pointing device"},
                                                {54, 105, "m mouse      k keyboard"}};
// With 9-row glyphs the prompt above ends at row 113, so this answer at row 145 does not cover it.
inline constexpr TextLine kMouseChosenLines[] = {{100, 145, "mouse mode on"}};
inline constexpr TextLine kKeyboardChosenLines[] = {{88, 145, "keyboard mode on"}};
inline constexpr TextLine kGetReadyPlayer1Lines[] = {{120, 84, "get ready"},
                                                     {126, 100, "player 1"}};
inline constexpr TextLine kGetReadyPlayer2Lines[] = {{120, 84, "get ready"},
                                                     {126, 100, "player 2"}};
inline constexpr TextLine kGamePausedLines[] = {{105, 95, "game paused"}};

// Size and argument must come from the same array: too small a size would not compile, too large a
// one would leave zero bytes behind the 0xFF. Here (2 + 14 + 1) + (2 + 16 + 1) gives 36.
inline constexpr auto noMouseText = makeTextBlock<textBlockSize(kNoMouseLines)>(kNoMouseLines);
inline constexpr auto mouseFoundText =
    makeTextBlock<textBlockSize(kMouseFoundLines)>(kMouseFoundLines);
inline constexpr auto mouseChosenText =
    makeTextBlock<textBlockSize(kMouseChosenLines)>(kMouseChosenLines);
inline constexpr auto keyboardChosenText =
    makeTextBlock<textBlockSize(kKeyboardChosenLines)>(kKeyboardChosenLines);
inline constexpr auto getReadyPlayer1Text =
    makeTextBlock<textBlockSize(kGetReadyPlayer1Lines)>(kGetReadyPlayer1Lines);
inline constexpr auto getReadyPlayer2Text =
    makeTextBlock<textBlockSize(kGetReadyPlayer2Lines)>(kGetReadyPlayer2Lines);
inline constexpr auto gamePausedText =
    makeTextBlock<textBlockSize(kGamePausedLines)>(kGamePausedLines);

} // namespace blockshift::data

/*
 * Each dialog text is given as a pixel position with its characters and turned at compile time
 * into one constant byte block, so nothing is assembled at run time.
 */
#pragma once
// The texts of the save and load dialogs.
#include "data/text_block.hpp"

namespace blockshift::data {

inline constexpr TextLine kSaveGameLines[] = {{118, 84, "save game"}};
inline constexpr TextLine kLoadGameLines[] = {{118, 84, "load game"}};
inline constexpr TextLine kFileNameLines[] = {{90, 100, "filename:"}};
inline constexpr TextLine kLoadErrorLines[] = {{118, 92, "loaderror"}};
inline constexpr TextLine kSaveErrorLines[] = {{118, 92, "saveerror"}};

// The size is passed because it cannot be deduced: 2 + 9 + 1 = 12 bytes here. The offset 84 * 320
// + 118 = 26998 is stored as 0x76, 0x69.
inline constexpr auto kSaveGameText = makeTextBlock<textBlockSize(kSaveGameLines)>(kSaveGameLines);
inline constexpr auto kLoadGameText = makeTextBlock<textBlockSize(kLoadGameLines)>(kLoadGameLines);
inline constexpr auto kFileNameText = makeTextBlock<textBlockSize(kFileNameLines)>(kFileNameLines);
inline constexpr auto kLoadErrorText =
    makeTextBlock<textBlockSize(kLoadErrorLines)>(kLoadErrorLines);
inline constexpr auto kSaveErrorText =
    makeTextBlock<textBlockSize(kSaveErrorLines)>(kSaveErrorLines);

// The name field of both dialogs starts right behind "filename:".
constexpr std::uint16_t kFileNameFieldAt = screenOffset(160, 100);

} // namespace blockshift::data

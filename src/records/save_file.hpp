#pragma once
// Save files: 640 bytes, the board, the best-times text and 30 fixed bytes; no header, no
// level field, no check value. The level lives in the name's extension.
#include <array>
#include <cstddef>
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::records {

constexpr std::size_t kSaveFileBytes = 640;
constexpr std::size_t kSaveBoardAt = 0;   // 400 bytes
constexpr std::size_t kSaveTableAt = 400; // 210 bytes
constexpr std::size_t kSaveFixedAt = 610; // 30 bytes

// The first get-ready TextBlock ("get ready", "player 1") and the first 7 bytes of the second:
// every file written holds them, and reading ignores them.
constexpr std::array<std::uint8_t, 30> kSaveFixedBytes{
    0x78, 0x69, 0x67, 0x65, 0x74, 0x20, 0x72, 0x65, 0x61, 0x64, 0x79, 0x00, 0x7E, 0x7D, 0x70,
    0x6C, 0x61, 0x79, 0x65, 0x72, 0x20, 0x31, 0xFF, 0x78, 0x69, 0x67, 0x65, 0x74, 0x20, 0x72};

// Writes ".lv", the level digit and a 0 into saveName right after the nameLength letters.
void makeSaveName(Game& g);
// The board, the table text as it stands and the fixed bytes, replacing any file so named.
bool writeSaveFile(Game& g);
// Installs what a file brings: the board and the name and time characters of the table.
// Nothing is installed when the file cannot be opened or read.
bool readSaveFile(Game& g);

} // namespace blockshift::records

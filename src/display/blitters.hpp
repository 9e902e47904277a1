#pragma once
// The copies that nearly all drawing goes through, from a picture buffer (row pitch 320) to the
// frame buffer, and the save and restore of the screen area that every dialog is drawn in.
// Whatever a picture holds, nothing is read outside its buffer or written outside the screen.
#include <cstdint>
#include <cstring>
#include <span>

#include "data/types.hpp"

namespace blockshift {
struct Game;
}

namespace blockshift::display {

// The dialog area: 160 x 130 at (80, 40). Its first 97 rows are kept in the tile sheet from
// byte 49280 on, the other 33 in dialogSaveTail, both packed at 160 bytes a row.
constexpr std::uint16_t kDialogX = 80;
constexpr std::uint16_t kDialogY = 40;
constexpr std::uint16_t kDialogWidth = 160;
constexpr std::uint16_t kDialogRows = 130;
constexpr std::uint16_t kDialogRowsInTileSheet = 97;
constexpr std::size_t kDialogSaveInTileSheet = 49280;

constexpr std::uint8_t kFrameColour = 29;

// One row of `n` bytes between two different buffers. The game's rows are mostly short (digits
// 8 bytes, the pointer's block 10, a sliding column's cells), where a call of memcpy costs more
// than the copy: 8 to 16 bytes are two overlapping 8-byte moves.
inline void copyRow(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
        return;
    }
    std::memcpy(to, from, n);
}

// Opaque copy of rows x width pixels; both offsets step by 320 a row.
void copyRect(FrameBuffer& screen, std::span<const std::uint8_t> source, std::uint16_t sourceOffset,
              std::uint16_t destinationOffset, std::uint16_t rows, std::uint16_t width);

// Transparent copy by the run rule: each row is the run of non-zero pixels from the sprite's left
// column (at most 20), and the first row that begins with 0 ends the sprite (at most 100 rows).
void drawSprite(FrameBuffer& screen, std::span<const std::uint8_t> tileSheet,
                std::uint16_t sourceOffset, std::uint16_t destinationOffset);

// One-pixel outline in colour 29; the inside is left alone.
void drawFrame(FrameBuffer& screen, std::uint16_t width, std::uint16_t height,
               std::uint16_t offset);

void saveDialogArea(Game& g);
void restoreDialogArea(Game& g);

// The small dialogs' background: 159 x 43 from (160, 131) of the end-picture sheet to (80, 75).
void drawFilePanel(Game& g);

} // namespace blockshift::display

/*
 * Saves and restores the screen under a dialog through one row walk, so both directions agree on
 * the two-part layout. There is a single store: a second save overwrites the first.
 */
#include <cstring>

#include "display/blitters.hpp"
#include "state/game.hpp"

namespace blockshift::display {

// 49280 + 97 * 160 = 64800 must be exactly the sheet's size; the store begins at row 154, just
// below the neck images.
static_assert(kDialogSaveInTileSheet + std::size_t{kDialogRowsInTileSheet} * kDialogWidth ==
              std::tuple_size_v<decltype(PictureBuffers::tileSheet)>);
static_assert(std::size_t{kDialogRows - kDialogRowsInTileSheet} * kDialogWidth ==
              std::tuple_size_v<decltype(PictureBuffers::dialogSaveTail)>);

namespace {

// Calls move(screen row, saved row) for the 130 rows of the dialog area, top to bottom.
template <typename Move> void eachDialogRow(Game& g, Move move) {
    std::uint8_t* screen = g.screen().data() + screenOffset(kDialogX, kDialogY);
    std::uint8_t* saved = g.pictures.tileSheet.data() + kDialogSaveInTileSheet;
    for (std::uint16_t i = 0; i < kDialogRows; ++i, screen += kScreenWidth, saved += kDialogWidth) {
        // Row 97 no longer fits in the sheet, so the last 33 rows continue in the tail.
        if (i == kDialogRowsInTileSheet) saved = g.pictures.dialogSaveTail.data();
        move(screen, saved);
    }
}

} // namespace

void saveDialogArea(Game& g) {
    eachDialogRow(g, [](const std::uint8_t* screen, std::uint8_t* saved) {
        std::memcpy(saved, screen, kDialogWidth);
    });
}

void restoreDialogArea(Game& g) {
    eachDialogRow(g, [](std::uint8_t* screen, const std::uint8_t* saved) {
        std::memcpy(screen, saved, kDialogWidth);
    });
}

// The panel ends at (238, 117), inside the dialog area, so restoreDialogArea can remove it.
void drawFilePanel(Game& g) {
    copyRect(g.screen(), g.pictures.winSheet, screenOffset(160, 131), screenOffset(80, 75), 43,
             159);
}

} // namespace blockshift::display

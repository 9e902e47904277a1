/*
 * Runs the save and load dialogs from start to end on top of the game picture. Each one keeps the
 * dialog area, asks for a name, does the file work, reports a failure and puts the area back.
 */
#include "records/save_dialogs.hpp"

#include "data/record_texts.hpp"
#include "display/blitters.hpp"
#include "display/board_views.hpp"
#include "display/text.hpp"
#include "state/game.hpp"
#include "input/text_entry.hpp"
#include "records/save_file.hpp"

namespace blockshift::records {

namespace {

void askForName(Game& g, const std::uint8_t* title) {
    display::drawFilePanel(g);
    display::drawText(g, title);
    display::drawText(g, data::kFileNameText.data());
    // Enter and Esc both go on with the letters typed so far.
    input::readName(g, g.records.saveName.data(), data::kFileNameFieldAt);
    // This has to follow readName, because the extension goes right after the typed letters: "abc"
    // at levelIndex 0 becomes "abc.lv1".
    makeSaveName(g);
}

void showError(Game& g, const std::uint8_t* message) {
    display::drawFilePanel(g);
    display::drawText(g, message);
    input::waitKeyOrClick(g);
}

} // namespace

void saveGame(Game& g) {
    display::saveDialogArea(g);
    askForName(g, data::kSaveGameText.data());
    if (!writeSaveFile(g)) showError(g, data::kSaveErrorText.data());
    display::restoreDialogArea(g);
}

void loadGame(Game& g) {
    display::saveDialogArea(g);
    askForName(g, data::kLoadGameText.data());
    if (!readSaveFile(g)) showError(g, data::kLoadErrorText.data());
    display::restoreDialogArea(g);
    display::drawSmallView(g, g.puzzle.currentBoard);
}

} // namespace blockshift::records

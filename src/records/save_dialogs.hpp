#pragma once
// The save and load dialogs of the idle phase.
namespace blockshift {
struct Game;
}

namespace blockshift::records {

// Takes a name and writes the save file; a failed write says "saveerror" and waits.
void saveGame(Game& g);
// Takes a name and reads the save file; a failed read says "loaderror" and waits. The small
// board view is redrawn either way.
void loadGame(Game& g);

} // namespace blockshift::records

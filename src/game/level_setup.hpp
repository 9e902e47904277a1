#pragma once
// Installs the level that levelIndex names: picture, LevelSpec values, a fresh scramble, the
// buttons that carry a setting, and an emptied best-times table.
namespace blockshift {
struct Game;
}

namespace blockshift::game {

void setUpLevel(Game& g);

} // namespace blockshift::game

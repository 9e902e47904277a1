#pragma once
// The hourglass beside the board: decoration that runs by display frames during a turn.
namespace blockshift {
struct Game;
}

namespace blockshift::game {

// Upper chamber full (colour 29), lower chamber empty.
void resetHourglass(Game& g);

// One frame: the neck image, the falling grain and, when a grain lands, one row of sand moved.
void stepHourglass(Game& g);

} // namespace blockshift::game

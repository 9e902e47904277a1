#pragma once
// The two views of a Board: the big view of tiles in which moves are made, and the small view of
// plain colour squares. Both draw the level's N x N square only and leave the gaps alone.
#include "data/types.hpp"

namespace blockshift {
struct Game;
}

namespace blockshift::display {

// Cell values are painted as palette indices, whatever they are.
void drawSmallView(Game& g, const Board& board);

// A cell value above 31 has no tile and draws nothing.
void drawBigView(Game& g, const Board& board);

} // namespace blockshift::display

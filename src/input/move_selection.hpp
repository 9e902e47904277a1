#pragma once
// Move selection and the in-play controls: one call per frame of a running game or of practice
// turns the player's input into a move request (GamePhase 2 or 4) or a control action.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::input {

// The direction of the first side strip round the big board that holds the pointer, or 0.
std::uint16_t findSide(const Game& g);

void selectMove(Game& g);

} // namespace blockshift::input

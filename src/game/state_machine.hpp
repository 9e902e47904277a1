#pragma once
// The game state machine: one loop per kind of GamePhase, each pass one display frame. Whatever
// changes the course of the game only stores a new GamePhase; the running loop acts on it at
// the end of its pass.
namespace blockshift {
struct Game;
}

namespace blockshift::game {

// From after level set-up until the second quit command.
void runGame(Game& g);

// The steps of the loops, each as it runs between two passes.
void idleEntry(Game& g);
void runningEntry(Game& g);
void practiceEntry(Game& g);
// Slides currentMove by one block, then rotates the board; in a game also tests it for solved.
void slideLine(Game& g, bool inGame);
// Slides the four lines of currentMove's band one after the other.
void blockSlide(Game& g, bool inGame);
void pauseGame(Game& g);
// The end of a turn; true when player 2's turn of a match follows.
bool finishTurn(Game& g);
// Frames the keyboard selection's first column, removing the frames of the old one.
void resetKeySelection(Game& g);

} // namespace blockshift::game

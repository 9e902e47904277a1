#pragma once
// The choice between mouse and keyboard, made once at start-up.
#include <cstdint>

namespace blockshift {
struct Game;
}

namespace blockshift::input {

// Frames the chosen mode's message stays before the game goes on (about 0.7 s at 70 Hz).
constexpr std::uint16_t kChoiceMessageFrames = 50;

void chooseInputDevice(Game& g);

} // namespace blockshift::input

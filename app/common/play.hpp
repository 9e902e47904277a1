#pragma once
// A game in a window from its start to its end, the same on every system once the host is up.
#include <filesystem>
#include <functional>
#include <string>

#include "journaling.hpp"

namespace blockshift::platform {
class Pc;
} // namespace blockshift::platform

namespace blockshift::app {

// Plays the game on `pc`, with `journaling`'s journal attached before it starts (`mouse`: the
// host has one) and finished after it ends, however it does (a closed window ends it with 0:
// save files are always written whole), then captures its end for the tests through
// `screenshot`, the host's (writeEndCapture). The game's exit code.
int playGame(platform::Pc& pc, Journaling& journaling, bool mouse,
             const std::function<std::string(const std::filesystem::path&)>& screenshot);

} // namespace blockshift::app

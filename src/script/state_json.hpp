#pragma once
// The game's main variables as one JSON object, for scripts and scene tests.
#include <cstdint>
#include <ostream>

namespace blockshift {
struct Game;
}

namespace blockshift::run {

void writeStateJson(std::ostream& out, const Game& g, std::uint64_t refresh);

} // namespace blockshift::run

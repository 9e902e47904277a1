#pragma once
// The touch screen's view of a level's board, from the game's own tables: its line markers,
// the side strips a click must hit too, and the command buttons the left side keeps clear of.
#include <cstdint>

#include "hosts/web/touch.hpp"

namespace blockshift::app {

// `live`: the markers take clicks now.
platform::web::TouchLayout touchLayoutOf(std::uint16_t levelIndex, bool live);

} // namespace blockshift::app

#pragma once
// Boards for the core tests.
#include "data/types.hpp"

namespace blockshift::testing_boards {

// Every cell holds a value that differs from every other cell of its row and of its column,
// the cells outside the played square included, so any misplaced cell shows.
inline Board distinctBoard() {
    Board b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i % 251 + 1);
    return b;
}

} // namespace blockshift::testing_boards

/*
 * Looks up a level's board and settings by index. loadTarget goes through levelTarget and so
 * shares its fallback to entry 0, while installLevelSpec returns early instead.
 */
#include "core/level_table.hpp"

#include "data/levels.hpp"
#include "data/targets.hpp"

namespace blockshift::core {

const Board& levelTarget(std::uint16_t levelIndex) {
    return data::levelTargets[levelIndex < data::kLevels ? levelIndex : 0];
}

void loadTarget(Board& board, std::uint16_t levelIndex) {
    board = levelTarget(levelIndex);
}

void installLevelSpec(LevelSpec& installed, std::uint16_t levelIndex) {
    if (levelIndex >= data::kLevels) return;
    installed = data::levelSpecs[levelIndex];
}

} // namespace blockshift::core

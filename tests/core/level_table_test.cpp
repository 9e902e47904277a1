/*
 * Checks how level data is looked up, loaded and installed for indexes inside and outside the four
 * levels. The two kinds of fallback differ: target lookup and loading treat an unknown index as
 * level 1. Installing a spec leaves the destination as it was.
 */
#include <gtest/gtest.h>

#include "core/level_table.hpp"
#include "core/solved.hpp"
#include "data/levels.hpp"
#include "data/targets.hpp"

namespace blockshift::core {
namespace {

TEST(LevelTarget, IndexOutsideTheLevelsGivesLevelOne) {
    for (std::uint16_t i = 0; i < 4; ++i) EXPECT_EQ(&levelTarget(i), &data::levelTargets[i]);
    for (std::uint16_t i : {4, 5, 0x100, 0xFFFF})
        EXPECT_EQ(&levelTarget(i), &data::levelTargets[0]);
}

TEST(LoadTarget, OverwritesWholeBoardAndIsFoundSolved) {
    for (std::uint16_t level : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(level);
        Board b;
        // Filled with a marker first, so a cell that loadTarget skipped would show, even one
        // outside the played square.
        b.fill(0xAB);
        loadTarget(b, level);
        EXPECT_EQ(b, levelTarget(level));
        std::uint16_t phase = kRunning;
        checkSolved(b, level, phase);
        EXPECT_EQ(phase, kFinished);
    }
}

TEST(InstallLevelSpec, InstallsTheTableAndIgnoresUnknownLevels) {
    LevelSpec installed{};
    for (std::uint16_t level = 0; level < 4; ++level) {
        installLevelSpec(installed, level);
        EXPECT_EQ(installed.boardSize, data::levelSpecs[level].boardSize);
        EXPECT_EQ(installed.lineZones, data::lineZonesOf(level).data());
        EXPECT_EQ(installed.arrowSprites, &data::arrowSprites[level]);
        EXPECT_EQ(installed.rowFrameOffset, data::levelSpecs[level].rowFrameOffset);
    }
    // The loop left the spec of index 3 installed, so ignored calls must still show that level's
    // values.
    installLevelSpec(installed, 4);
    installLevelSpec(installed, 0xFFFF);
    EXPECT_EQ(installed.boardSize, 20);
    EXPECT_EQ(installed.slideFrames, 29);
    EXPECT_EQ(installed.columnFrameOffset, 52160);
}

} // namespace
} // namespace blockshift::core

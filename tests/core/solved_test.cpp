/*
 * Checks that checkSolved sets the phase it gets by reference to kFinished when all 400 board
 * cells equal the level's target, and leaves it alone otherwise. The phase is copied into p before
 * a call, as the call may overwrite it.
 */
#include <gtest/gtest.h>

#include "core/level_table.hpp"
#include "core/solved.hpp"
#include "data/targets.hpp"

namespace blockshift::core {
namespace {

TEST(CheckSolved, TargetFinishesFromAnyPhase) {
    for (std::uint16_t level = 0; level < 4; ++level)
        for (std::uint16_t phase : {kIdle, kRunning, kSliding, kBlockSlide, kPractice, kPaused}) {
            std::uint16_t p = phase;
            checkSolved(levelTarget(level), level, p);
            EXPECT_EQ(p, kFinished);
        }
}

TEST(CheckSolved, AnyDifferentCellLeavesThePhaseAlone) {
    const std::uint16_t phases[] = {kIdle, kRunning, kSliding, kBlockSlide, kQuit, 0xFFFF};
    for (std::uint16_t level = 0; level < 4; ++level) {
        for (std::size_t cell = 0; cell < 400; ++cell) {
            Board b = levelTarget(level);
            // Flipping the lowest bit guarantees a value other than the target's, so one wrong
            // cell must be enough to block the finish.
            b[cell] = static_cast<std::uint8_t>(b[cell] ^ 0x01); // inside the square and outside
            for (std::uint16_t phase : phases) {
                std::uint16_t p = phase;
                checkSolved(b, level, p);
                EXPECT_EQ(p, phase) << "level " << level + 1 << " cell " << cell;
            }
        }
    }
}

TEST(CheckSolved, UnknownLevelComparesWithLevelOne) {
    std::uint16_t p = kRunning;
    // Index 9 has no target of its own.
    checkSolved(levelTarget(1), 9, p);
    EXPECT_EQ(p, kRunning);
    checkSolved(data::levelTargets[0], 9, p);
    EXPECT_EQ(p, kFinished);
}

} // namespace
} // namespace blockshift::core

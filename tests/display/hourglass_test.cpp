/*
 * Runs the hourglass animation frame by frame and checks the sand, the falling grain and the neck
 * picture on the screen. A reset fills the upper chamber (rows 19 to 91) and empties the lower one
 * (109 to 181); each landing moves one row of sand from the top of the first to the pile in the
 * second. The fixture resets before every test and counts steps in `frame`, so tests must advance
 * through step() or their frame numbers no longer hold.
 */
#include "game/hourglass.hpp"

#include <gtest/gtest.h>

#include "data/tiles.hpp"
#include "fixture.hpp"

namespace blockshift::game {
namespace {

using testing::GameOnPc;

struct Hourglass : ::testing::Test {
    GameOnPc m;
    unsigned frame = 0;
    void SetUp() override {
        testing::paintSyntheticTileSheet(m.g.pictures.tileSheet);
        // 0x40 is none of the colours checked in the chambers (0, 25 and 29), so it shows what the
        // reset left alone.
        m.screen().fill(0x40);
        resetHourglass(m.g);
    }
    void step() {
        stepHourglass(m.g);
        ++frame;
    }
    std::uint8_t at(unsigned x, unsigned y) { return m.screen()[screenOffset(x, y)]; }
    bool rowIs(unsigned y, std::uint8_t colour) {
        for (unsigned x = 114; x <= 126; ++x)
            if (at(x, y) != colour) return false;
        return true;
    }
    bool neckShows(unsigned image) {
        // The neck image is 16 x 15 pixels at (112, 92), filling the rows 92 to 106 between the
        // chambers.
        for (unsigned y = 0; y < 15; ++y)
            for (unsigned x = 0; x < 16; ++x)
                if (at(112 + x, 92 + y) !=
                    m.g.pictures.tileSheet[data::neckImages[image] + y * 320 + x])
                    return false;
        return true;
    }
};

TEST_F(Hourglass, ResetFillsUpperAndEmptiesLower) {
    for (unsigned y = 19; y <= 91; ++y) EXPECT_TRUE(rowIs(y, 29)) << y;
    for (unsigned y = 109; y <= 181; ++y) EXPECT_TRUE(rowIs(y, 0)) << y;
    EXPECT_EQ(at(113, 19), 0x40);
    EXPECT_EQ(at(127, 19), 0x40);
    EXPECT_EQ(at(114, 18), 0x40);
    EXPECT_EQ(at(114, 182), 0x40);
    // Two chambers of 13 x 73 pixels and nothing more may have changed.
    EXPECT_EQ(std::count(m.screen().begin(), m.screen().end(), 0x40), 64000 - 2 * 13 * 73);
}

TEST_F(Hourglass, FirstGrainFallsAtOnceAndLandsInFrame74) {
    step();
    EXPECT_EQ(at(120, 108), 25);
    EXPECT_EQ(at(120, 107), 0);
    while (frame < 73) step();
    // In frame f the first grain is on row 107 + f: 108 after one step, 180 after 73. The pixel
    // above it must be cleared again, or it would leave a trail.
    EXPECT_EQ(at(120, 180), 25);
    EXPECT_EQ(at(120, 179), 0);
    EXPECT_TRUE(rowIs(19, 29));
    step();
    EXPECT_TRUE(rowIs(181, 25));
    EXPECT_TRUE(rowIs(19, 0));
    EXPECT_TRUE(rowIs(20, 29));
    EXPECT_TRUE(rowIs(180, 0));
    EXPECT_EQ(m.g.hourglass.glassLevel, 1);
    // 0xFFFF means that no grain is falling.
    EXPECT_EQ(m.g.hourglass.grainRow, 0xFFFF);
}

TEST_F(Hourglass, SecondGrainStartsInFrame175) {
    while (frame < 174) step();
    // Frame 174 is 6 * 29, when the neck changes to its image 6; the next grain starts one frame
    // later. The same image comes back after 8 * 29 = 232 frames, which gives the spacing of the
    // later grains.
    EXPECT_EQ(m.g.hourglass.grainRow, 0xFFFF);
    EXPECT_EQ(at(120, 108), 0);
    step();
    EXPECT_EQ(at(120, 108), 25);
    EXPECT_EQ(m.g.hourglass.grainRow, 1);
    // It lands one row higher than the first, 73 frames later; the next starts 232 frames on.
    while (frame < 174 + 73) step();
    EXPECT_TRUE(rowIs(180, 25));
    EXPECT_EQ(m.g.hourglass.glassLevel, 2);
    while (frame < 174 + 232) step();
    EXPECT_EQ(m.g.hourglass.grainRow, 0xFFFF);
    step();
    EXPECT_EQ(m.g.hourglass.grainRow, 1);
}

TEST_F(Hourglass, NeckChangesEvery29FramesThroughAllEight) {
    for (unsigned image = 0; image < 16; ++image)
        for (unsigned t = 0; t < 29; ++t) {
            step();
            // Frames 1 to 28 show image 0, frame 29 the first change, and frame 232 image 0 again;
            // the loop covers two full rounds.
            const unsigned expected = frame / 29 % 8;
            ASSERT_TRUE(neckShows(expected)) << "frame " << frame;
        }
}

TEST_F(Hourglass, SeventyThirdLandingRefillsAndTheGrainGoesOn) {
    unsigned landings = 0;
    while (m.g.hourglass.glassLevel < 72) {
        const std::uint16_t level = m.g.hourglass.glassLevel;
        step();
        landings += m.g.hourglass.glassLevel != level;
        // Stops the loop with a failure if the level never gets to 72.
        ASSERT_LT(frame, 72u * 232u + 200u);
    }
    EXPECT_EQ(landings, 72u);
    for (unsigned y = 19; y <= 90; ++y) ASSERT_TRUE(rowIs(y, 0)) << y;
    EXPECT_TRUE(rowIs(91, 29));
    for (unsigned y = 110; y <= 181; ++y) ASSERT_TRUE(rowIs(y, 25)) << y;
    EXPECT_TRUE(rowIs(109, 0));

    // The 73rd grain lands on row 109.
    while (m.g.hourglass.grainRow != 1) step();
    // Grain row 1 is screen row 108, so this step reaches 109, the last free row of the pile. The
    // level goes back to 0 and both chambers are redrawn, but the grain keeps its count and goes
    // on to 2 instead of stopping.
    step();
    EXPECT_EQ(m.g.hourglass.glassLevel, 0);
    EXPECT_EQ(m.g.hourglass.grainRow, 2);
    for (unsigned y = 19; y <= 91; ++y) EXPECT_TRUE(rowIs(y, 29)) << y;
    for (unsigned y = 109; y <= 181; ++y) EXPECT_TRUE(rowIs(y, 0)) << y;

    // It falls on through the empty chamber and lands on row 181 as the new cycle's first grain.
    step();
    // Grain row 3 is screen row 107 + 3 = 110.
    EXPECT_EQ(at(120, 110), 25);
    EXPECT_EQ(at(120, 109), 0);
    while (m.g.hourglass.glassLevel == 0) step();
    EXPECT_TRUE(rowIs(181, 25));
    EXPECT_TRUE(rowIs(19, 0));
    EXPECT_TRUE(rowIs(180, 0));
}

} // namespace
} // namespace blockshift::game

#pragma once
// A Game on the headless host with the built pictures loaded and a level installed, the pointer
// placed by hand: routines of the game flow run on it one at a time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "display/blitters.hpp"
#include "display/pictures.hpp"
#include "display/video.hpp"
#include "state/game.hpp"
#include "game/level_setup.hpp"
#include "game/program.hpp"
#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"

namespace blockshift::testing {

inline std::filesystem::path artDirectory() {
    const char* dir = std::getenv("BLOCKSHIFT_ART_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("art");
}

class GameTest : public ::testing::Test {
  protected:
    platform::HeadlessHost host{artDirectory()};
    platform::Pc pc{host};
    std::unique_ptr<Game> game = std::make_unique<Game>(pc);
    Game& g = *game;

    void SetUp() override {
        display::loadSheets(g);
        display::enterGraphicsMode(g);
        game::hookInterrupts(g); // keys reach the mailbox through the tick handler
        installLevel(0);
    }

    void installLevel(std::uint16_t levelIndex) {
        g.puzzle.levelIndex = levelIndex;
        game::setUpLevel(g);
    }

    void mouseMode() { g.pointer.inputMode = 0xFF; }

    void pointAt(std::uint16_t x, std::uint16_t y) {
        g.pointer.pointerX = x;
        g.pointer.pointerY = y;
        g.pointer.pointerPosition = screenOffset(x, y);
    }

    // True when the screen shows `rows` x `width` pixels of the tile sheet from `source` at
    // `at`, as an opaque copy or a full sprite puts them there.
    bool showsTiles(std::uint16_t source, std::uint16_t at, unsigned rows, unsigned width) {
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned c = 0; c < width; ++c)
                if (g.screen()[at + 320 * r + c] != g.pictures.tileSheet[source + 320 * r + c])
                    return false;
        return true;
    }
};

} // namespace blockshift::testing

/*
 * Fills one shared set of pictures by reading files into a game's state and copying the results
 * out as flat 320-wide byte arrays. The first call to builtPictures does the work, and later calls
 * return the same object. With no folder named, the arrays stay zero and loaded stays false, so
 * check that flag before comparing pixels.
 */
#pragma once
// The six pictures the build draws, loaded once through the game's own loader from the folder
// that BLOCKSHIFT_ART_DIR names.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "display/pictures.hpp"
#include "machine.hpp"

namespace blockshift::testing {

using Picture = std::array<std::uint8_t, 64000>;

struct BuiltPictures {
    Picture tiles{}, wins{};
    std::array<Picture, 4> levels{};
    bool loaded = false;
};

inline const BuiltPictures& builtPictures() {
    static const BuiltPictures pictures = [] {
        BuiltPictures p;
        const char* dir = std::getenv("BLOCKSHIFT_ART_DIR");
        if (!dir) return p;
        auto m = makeMachine(dir);
        Game& g = m->game;
        p.loaded = display::readPictureFile(g, "qtiles.vga") &&
                   display::readPictureFile(g, "qwins.vga");
        display::loadSheets(g);
        std::copy_n(g.pictures.tileSheet.begin(), 64000, p.tiles.begin());
        p.wins = g.pictures.winSheet;
        for (std::uint16_t level = 1; level <= 4; ++level) {
            // After one failed read the && skips the remaining reads, so loaded is true just when
            // all six succeeded.
            p.loaded = p.loaded && display::readPictureFile(g, level == 1   ? "qlevel1.vga"
                                                              : level == 2 ? "qlevel2.vga"
                                                              : level == 3 ? "qlevel3.vga"
                                                                           : "qlevel4.vga");
            display::loadLevelPicture(g, level);
            // Copied out before the next pass, which loads into the same levelPicture.
            p.levels[level - 1] = g.pictures.levelPicture;
        }
        return p;
    }();
    return pictures;
}

// Needs x below 320 and y below 200; (5, 2) is byte 645.
inline std::uint8_t pixel(const Picture& p, unsigned x, unsigned y) { return p[y * 320 + x]; }

} // namespace blockshift::testing

#include "display/video.hpp"

#include <algorithm>

#include "state/game.hpp"

namespace blockshift::display {

void enterGraphicsMode(Game& g) {
    g.pc.setVideoMode(platform::kGraphicsMode);
    programPalette(g, data::gamePalette);
}

void programPalette(Game& g, const data::Palette& palette) {
    // The DAC would advance its index by itself after each blue; writing it anew for every
    // entry keeps the palette right whatever state the DAC was left in.
    for (unsigned i = 0; i < palette.size(); ++i) {
        g.pc.out(platform::kDacWriteIndex, static_cast<std::uint8_t>(i));
        for (std::uint8_t level : palette[i]) g.pc.out(platform::kDacData, level);
    }
}

void enterTextMode(Game& g) {
    g.pc.setVideoMode(platform::kTextMode);
}

void waitRetrace(Game& g) {
    g.pc.waitRetrace();
}

void waitDisplay(Game& g) {
    g.pc.waitDisplay();
}

void showLevelPicture(Game& g) {
    static_assert(sizeof g.pictures.levelPicture == kScreenBytes);
    std::copy(g.pictures.levelPicture.begin(), g.pictures.levelPicture.end(), g.screen().begin());
}

} // namespace blockshift::display

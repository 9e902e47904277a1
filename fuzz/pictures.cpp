// Picture files of any length and content: one of the six replaced by the input, loaded the
// way start-up and level set-up load them, then drawn through every view, marker, selection
// frame, slide, button, digit, text, panel and the hourglass.
// Input: a byte that picks the picture, a byte that picks the level and the sliding line,
// then the file.
#include <algorithm>
#include <fstream>
#include <memory>
#include <new>

#include "core/level_table.hpp"
#include "data/levels.hpp"
#include "data/record_texts.hpp"
#include "data/targets.hpp"
#include "data/texts.hpp"
#include "display/blitters.hpp"
#include "display/board_views.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "display/markers.hpp"
#include "display/pictures.hpp"
#include "display/slide.hpp"
#include "display/text.hpp"
#include "display/video.hpp"
#include "state/game.hpp"
#include "game/hourglass.hpp"
#include "game/level_setup.hpp"
#include "hosts/headless/headless_host.hpp"
#include "records/best_times.hpp"
#include "support.hpp"

namespace blockshift::fuzz {
namespace {

struct Rig : GameRig {
    Rig() : GameRig("pictures") {}
    std::unique_ptr<FrameBuffer> before = std::make_unique<FrameBuffer>();
    // Copies that show drawing only reads the picture buffers.
    std::unique_ptr<PictureBuffers> kept = std::make_unique<PictureBuffers>();
};

// The pixel at (x, y) of a picture file as the format defines it, 0 past its end.
std::uint8_t filePixel(std::span<const std::uint8_t> file, std::size_t x, std::size_t y) {
    unsigned colour = 0;
    for (std::size_t p = 0; p < display::kPlanes; ++p) {
        const std::size_t at = p * display::kPlaneBytes + y * 40 + x / 8;
        if (at < file.size()) colour |= ((file[at] >> (7 - x % 8)) & 1u) << p;
    }
    return static_cast<std::uint8_t>(colour);
}

// Whole rows where the file ends in each plane, the first and last row and one more: where
// a conversion that ran off its source, or past the end of a short file, would show.
void checkConverted(std::span<const std::uint8_t> file, std::uint8_t choice,
                    const std::uint8_t* picture) {
    std::size_t rows[display::kPlanes + 3] = {0, 199, choice % 200u};
    for (std::size_t p = 0; p < display::kPlanes; ++p) {
        const std::size_t inPlane =
            std::clamp(file.size(), p * display::kPlaneBytes, (p + 1) * display::kPlaneBytes - 1);
        rows[3 + p] = (inPlane - p * display::kPlaneBytes) / 40;
    }
    for (std::size_t y : rows)
        for (std::size_t x = 0; x < 320; ++x)
            check(picture[y * 320 + x] == filePixel(file, x, y),
                  "a converted pixel differs from the file's planes");
}

void drawLevel(Game& g, std::uint8_t choice) {
    const std::uint16_t n = g.puzzle.level.boardSize;
    const Board& target = data::levelTargets[g.puzzle.levelIndex];
    display::drawBigView(g, target);
    display::drawSmallView(g, g.puzzle.currentBoard);
    display::drawBigView(g, g.puzzle.currentBoard);
    for (unsigned d = 1; d <= 4; ++d)
        for (unsigned line = 1; line <= n; ++line) {
            const Rect& zone = g.puzzle.level.lineZones[data::lineZoneIndex(n, d, line)];
            g.play.currentMove = makeMove(d, line);
            g.play.markerPosition = screenOffset(zone.x1, zone.y1);
            display::drawMarker(g, true);
            display::drawMarker(g, false);
            if (d <= 2) {
                g.play.keySelection = makeMove(d, line);
                display::drawSelectionFrames(g);
            }
        }
    // One slide per input: its frames are the costliest drawing there is.
    const unsigned d = 1 + choice % 4, line = 1 + (choice / 4) % n;
    const Rect& zone = g.puzzle.level.lineZones[data::lineZoneIndex(n, d, line)];
    g.play.currentMove = makeMove(d, line);
    g.play.markerPosition = screenOffset(zone.x1, zone.y1);
    display::prepareSlide(g);
    g.play.slideOffset = 0;
    for (unsigned f = 0; f <= g.puzzle.level.slideFrames; ++f) display::drawSlideFrame(g);
}

void drawPanels(Game& g, Rig& rig) {
    for (std::uint16_t k = 1; k <= 14; ++k) {
        display::drawButton(g, k, kOn);
        display::drawButton(g, k, kOff);
    }
    display::showCounter(g, 1234);
    display::drawDigitPair(g, 5, 9, screenOffset(10, 10));
    game::resetHourglass(g);
    for (int f = 0; f < 40; ++f) game::stepHourglass(g);

    *rig.before = g.screen();
    display::saveDialogArea(g);
    display::drawFilePanel(g);
    for (const std::uint8_t* text :
         {data::kSaveGameText.data(), data::kLoadGameText.data(), data::kFileNameText.data(),
          data::kLoadErrorText.data(), data::kSaveErrorText.data(), data::noMouseText.data(),
          data::getReadyPlayer2Text.data(), data::gamePausedText.data()})
        display::drawText(g, text);
    records::showBestTimes(g);
    display::restoreDialogArea(g);
    check(g.screen() == *rig.before, "the dialog area does not come back as it was");
}

} // namespace
} // namespace blockshift::fuzz

using namespace blockshift;
using namespace blockshift::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    Reader in(data, size);
    const std::size_t role = in.byte() % 6;
    const std::uint8_t choice = in.byte();
    const std::span<const std::uint8_t> file(data + size - in.left(), in.left());
    rig.servePictures();
    rig.files.files[display::kPictureFiles[role]] = file;

    // The input's picture goes through the real loading; the others are copied in converted.
    Game& g = rig.fresh();
    auto& pictures = g.pictures;
    rig.copyPictures(g, choice % 4);
    if (role == 0) {
        display::readPictureFile(g, display::kPictureFiles[0]);
        display::convertPicture(
            g, std::span<std::uint8_t, kScreenBytes>(pictures.tileSheet.data(), kScreenBytes));
        checkConverted(file, choice, pictures.tileSheet.data());
    } else if (role == 1) {
        display::readPictureFile(g, display::kPictureFiles[1]);
        display::convertPicture(g, pictures.winSheet);
        checkConverted(file, choice, pictures.winSheet.data());
    }
    check(std::all_of(pictures.loadBuffer.begin(), pictures.loadBuffer.end(),
                      [](std::uint8_t b) { return b == 0; }),
          "the load buffer is not left empty");
    display::enterGraphicsMode(g);
    auto& puzzle = g.puzzle;
    puzzle.levelIndex = role >= 2 ? static_cast<std::uint16_t>(role - 2) : choice % 4;
    if (role >= 2) {
        game::setUpLevel(g);
        checkConverted(file, choice, pictures.levelPicture.data());
    } else {
        display::showLevelPicture(g);
        core::installLevelSpec(puzzle.level, puzzle.levelIndex);
        core::loadTarget(puzzle.currentBoard, puzzle.levelIndex);
    }

    PictureBuffers& kept = *rig.kept;
    kept.levelPicture = pictures.levelPicture;
    kept.winSheet = pictures.winSheet;
    kept.tileSheet = pictures.tileSheet;
    drawLevel(g, choice);
    drawPanels(g, rig);
    check(pictures.levelPicture == kept.levelPicture && pictures.winSheet == kept.winSheet &&
              std::equal(kept.tileSheet.begin(),
                         kept.tileSheet.begin() + display::kDialogSaveInTileSheet,
                         pictures.tileSheet.begin()),
          "drawing changed a picture buffer");
    for (std::uint8_t p : g.screen())
        if (p > 31) fail("a pixel outside the 32 colours of the pictures");
    return 0;
}

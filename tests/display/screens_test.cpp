// Renders the screens the game composes from the built pictures into <build>/screens/*.png, to
// be looked at. Disabled by default: run test_display --gtest_also_run_disabled_tests
// --gtest_filter='*Screens*'.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/level_table.hpp"
#include "core/random.hpp"
#include "core/scrambler.hpp"
#include "data/levels.hpp"
#include "data/palette.hpp"
#include "data/record_texts.hpp"
#include "data/texts.hpp"
#include "display/blitters.hpp"
#include "display/board_views.hpp"
#include "display/buttons.hpp"
#include "display/digits.hpp"
#include "display/markers.hpp"
#include "display/pictures.hpp"
#include "display/slide.hpp"
#include "display/text.hpp"
#include "game/game.hpp"
#include "game/hourglass.hpp"
#include "platform/headless/headless_host.hpp"
#include "platform/headless/png_io.hpp"
#include "platform/pc.hpp"

namespace blockshift::display {
namespace {

std::filesystem::path artDir() {
    const char* dir = std::getenv("BLOCKSHIFT_ART_DIR");
    return dir != nullptr ? dir : "art";
}

platform::DacPalette dac() {
    platform::DacPalette p{};
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t c = 0; c < 3; ++c) p[3 * i + c] = data::gamePalette[i][c];
    return p;
}

struct Screens : ::testing::Test {
    platform::HeadlessHost host{artDir(), false};
    platform::Pc pc{host};
    std::unique_ptr<Game> game = std::make_unique<Game>(pc);
    Game& g = *game;
    std::filesystem::path out = artDir().parent_path() / "screens";

    void SetUp() override {
        std::filesystem::create_directories(out);
        loadSheets(g);
    }
    void level(std::uint16_t index, unsigned scramble) {
        g.puzzle.levelIndex = index;
        core::installLevelSpec(g.puzzle.level, index);
        loadLevelPicture(g, static_cast<std::uint16_t>(index + 1));
        g.screen() = g.pictures.levelPicture;
        core::loadTarget(g.puzzle.currentBoard, index);
        core::scrambleBoard(g.puzzle.currentBoard, index, static_cast<std::uint16_t>(scramble),
                            g.puzzle.random, static_cast<std::uint16_t>(1234 + index));
    }
    // The screen as it is, and three times as large to look at.
    void save(const std::string& name) {
        EXPECT_EQ(platform::writeIndexedPng(out / (name + ".png"), g.screen(), dac()), "");
        constexpr unsigned k = 3;
        std::vector<std::uint8_t> big(kScreenBytes * k * k);
        for (unsigned y = 0; y < kScreenHeight * k; ++y)
            for (unsigned x = 0; x < kScreenWidth * k; ++x)
                big[y * kScreenWidth * k + x] = g.screen()[screenOffset(x / k, y / k)];
        EXPECT_EQ(platform::writeIndexedPng(out / (name + "_x3.png"), big.data(), kScreenWidth * k,
                                            kScreenHeight * k, dac()),
                  "");
    }
    std::uint16_t marker(unsigned direction, unsigned line) {
        const Rect& r =
            g.puzzle.level
                .lineZones[data::lineZoneIndex(g.puzzle.level.boardSize, direction, line)];
        return screenOffset(r.x1, r.y1);
    }
};

TEST_F(Screens, DISABLED_Render) {
    for (std::uint16_t index = 0; index < 4; ++index) {
        const std::string n = std::to_string(index + 1);
        level(index, 30);
        const auto& level = g.puzzle.level;
        // A game under way: the scrambled board big and the target small, with the counter,
        // the clock, the hourglass and a pressed start/stop button.
        drawBigView(g, g.puzzle.currentBoard);
        drawSmallView(g, core::levelTarget(index));
        showCounter(g, 137);
        drawDigitPair(g, 0, 1, screenOffset(32, 52));
        drawDigitPair(g, 2, 3, screenOffset(56, 52));
        drawDigitPair(g, 4, 5, screenOffset(80, 52));
        drawButton(g, 5, kOn);
        g.hourglass = {};
        game::resetHourglass(g);
        for (int f = 0; f < 3000; ++f) game::stepHourglass(g);
        save("level" + n + "_game");

        // The idle look: the scrambled board in the small view as well.
        drawSmallView(g, g.puzzle.currentBoard);
        save("level" + n + "_both_views");

        // Keyboard selection of a column, then a row.
        g.play.keySelection = makeMove(1, 2);
        drawSelectionFrames(g);
        g.play.keySelection = makeMove(2, level.boardSize - 1);
        drawSelectionFrames(g);
        save("level" + n + "_selection");

        // Half-way through a slide: a row in levels 1 and 4, a column in levels 2 and 3, with
        // the moving marker highlighted.
        const unsigned direction = index == 0 || index == 3 ? 4 : 3;
        g.play.currentMove = makeMove(direction, 3);
        g.play.markerPosition = marker(direction, 3);
        drawMarker(g, true);
        prepareSlide(g);
        g.play.slideOffset = 0;
        for (unsigned f = 0; f <= level.slideFrames / 2; ++f) drawSlideFrame(g);
        save("level" + n + "_slide_half");
        for (unsigned f = level.slideFrames / 2 + 1; f <= level.slideFrames; ++f) drawSlideFrame(g);
        drawMarker(g, false);
        save("level" + n + "_slide_done");
    }

    // The last row and column of level 4, whose strips take in the row below and the column
    // right of the board.
    level(3, 30);
    drawBigView(g, g.puzzle.currentBoard);
    for (const auto& [direction, line] : {std::pair{3u, 20u}, {2u, 20u}}) {
        g.play.currentMove = makeMove(direction, line);
        g.play.markerPosition = marker(direction, line);
        prepareSlide(g);
        g.play.slideOffset = 0;
        for (unsigned f = 0; f <= g.puzzle.level.slideFrames; ++f) drawSlideFrame(g);
    }
    save("level4_last_line_slides");

    // The dialogs over level 1.
    level(0, 30);
    drawBigView(g, g.puzzle.currentBoard);
    saveDialogArea(g);
    drawFilePanel(g);
    drawText(g, data::getReadyPlayer2Text.data());
    save("dialog_get_ready");
    restoreDialogArea(g);
    saveDialogArea(g);
    drawFilePanel(g);
    drawText(g, data::kSaveGameText.data());
    drawText(g, data::kFileNameText.data());
    for (std::uint16_t pen = screenOffset(160, 100); const char ch : std::string("abcdefg"))
        pen = static_cast<std::uint16_t>(pen + drawGlyph(g, static_cast<std::uint8_t>(ch), pen));
    save("dialog_save");
    restoreDialogArea(g);
    copyRect(g.screen(), g.pictures.winSheet, 0, screenOffset(80, 50), 97, 160);
    save("dialog_end_picture");
    restoreDialogArea(g);
    drawText(g, data::gamePausedText.data());
    constexpr data::TextLine kAllGlyphs[] = {{8, 4, "abcdefghijklmnopqrstuvwxyz..:0123456789"}};
    drawText(g, data::makeTextBlock<data::textBlockSize(kAllGlyphs)>(kAllGlyphs).data());
    save("paused_and_font");
}

} // namespace
} // namespace blockshift::display

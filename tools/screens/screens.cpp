// Renders the screens the game composes from the built pictures, each level in every state a
// player sees it (idle, in play with a mouse and a keyboard selection, mid-slide, paused, every
// dialog), the game under way also as seen with each common colour-vision deficiency, and the
// choice of pointing device, at 1x and 3x, to be looked at: `cmake --build <build> --target
// screens`. The PNGs go
// into the folder that BLOCKSHIFT_SCREENS_DIR names, else into <build>/screens. Exits with 1,
// naming the file, when one cannot be written.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "colour_vision.hpp"
#include "core/level_table.hpp"
#include "core/random.hpp"
#include "core/scrambler.hpp"
#include "data/best_times_text.hpp"
#include "data/levels.hpp"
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
#include "game/clock.hpp"
#include "game/commands.hpp"
#include "state/game.hpp"
#include "game/hourglass.hpp"
#include "pc/game_dac.hpp"
#include "hosts/headless/headless_host.hpp"
#include "hosts/common/png_io.hpp"
#include "pc/pc.hpp"
#include "records/best_times.hpp"

namespace blockshift::display {
namespace {

std::filesystem::path artDir() {
    const char* dir = std::getenv("BLOCKSHIFT_ART_DIR");
    return dir != nullptr ? dir : "art";
}

std::filesystem::path outDir() {
    const char* dir = std::getenv("BLOCKSHIFT_SCREENS_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : artDir().parent_path() / "screens";
}

// writeIndexedPng's failures to write name the file.
void write(const std::filesystem::path& file, const std::uint8_t* pixels, std::uint32_t width,
           std::uint32_t height, const platform::DacPalette& palette) {
    if (const std::string e = platform::writeIndexedPng(file, pixels, width, height, palette);
        !e.empty())
        throw std::runtime_error(e);
}

struct Screens {
    platform::HeadlessHost host{artDir(), false};
    platform::Pc pc{host};
    std::unique_ptr<Game> game = std::make_unique<Game>(pc);
    Game& g = *game;
    std::filesystem::path out = outDir();

    Screens() {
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
        records::resetBestTimes(g);
    }
    // The screen as it is, and three times as large to look at.
    void save(const std::string& name, const platform::DacPalette& palette = platform::gameDac()) {
        write(out / (name + ".png"), g.screen().data(), kScreenWidth, kScreenHeight, palette);
        constexpr unsigned k = 3;
        std::vector<std::uint8_t> big(kScreenBytes * k * k);
        for (unsigned y = 0; y < kScreenHeight * k; ++y)
            for (unsigned x = 0; x < kScreenWidth * k; ++x)
                big[y * kScreenWidth * k + x] = g.screen()[screenOffset(x / k, y / k)];
        write(out / (name + "_x3.png"), big.data(), kScreenWidth * k, kScreenHeight * k, palette);
    }
    std::uint16_t marker(unsigned direction, unsigned line) {
        const Rect& r =
            g.puzzle.level
                .lineZones[data::lineZoneIndex(g.puzzle.level.boardSize, direction, line)];
        return screenOffset(r.x1, r.y1);
    }
    void clock(std::uint16_t h, std::uint16_t m, std::uint16_t s) {
        g.clock.hours = h;
        g.clock.minutes = m;
        g.clock.seconds = s;
        game::splitClock(g);
        game::drawClock(g);
    }
    void highlight(unsigned direction, unsigned line) {
        g.play.currentMove = makeMove(direction, line);
        g.play.markerPosition = marker(direction, line);
        drawMarker(g, true);
    }
    void type(const char* letters, std::uint16_t pen) {
        for (; *letters; ++letters)
            pen = static_cast<std::uint16_t>(pen + drawGlyph(g, std::uint8_t(*letters), pen));
    }
    void render();
};

void Screens::render() {
    for (std::uint16_t index = 0; index < 4; ++index) {
        const std::string n = "level" + std::to_string(index + 1);
        level(index, 30);
        const auto& level = g.puzzle.level;

        // Idle: the target big, the next game's scramble small, the scramble count.
        drawBigView(g, core::levelTarget(index));
        drawSmallView(g, g.puzzle.currentBoard);
        showCounter(g, 10);
        save(n + "_idle");

        // A game under way: the scrambled board big and the target small, the counter, the
        // clock (every digit shows in one of the two), the hourglass, start/stop pressed,
        // and a marker of each orientation lit by the mouse.
        drawBigView(g, g.puzzle.currentBoard);
        drawSmallView(g, core::levelTarget(index));
        showCounter(g, 6789);
        clock(1, 23, 45);
        drawButton(g, 5, kOn);
        g.hourglass = {};
        game::resetHourglass(g);
        for (int f = 0; f < 3000; ++f) game::stepHourglass(g);
        highlight(1, 2);
        highlight(2, 1);
        save(n + "_play_mouse");
        const FrameBuffer playing = g.screen();

        // Keyboard play: the two frames of a column selection and of a row selection.
        drawSmallView(g, core::levelTarget(index));
        showCounter(g, 110);
        clock(0, 11, 10);
        g.play.keySelection = makeMove(1, 2);
        drawSelectionFrames(g);
        g.play.keySelection = makeMove(2, level.boardSize - 1);
        drawSelectionFrames(g);
        save(n + "_play_keys");
        // The same as players with each of the common colour-vision deficiencies see it.
        for (const auto& d : screens::kDeficiencies)
            save(n + "_play_keys_" + d.name, screens::simulated(platform::gameDac(), d));

        // Half-way through a slide: a row in levels 1 and 4, a column in levels 2 and 3, with
        // the moving marker highlighted.
        const unsigned direction = index == 0 || index == 3 ? 4 : 3;
        highlight(direction, 3);
        prepareSlide(g);
        g.play.slideOffset = 0;
        for (unsigned f = 0; f <= level.slideFrames / 2; ++f) drawSlideFrame(g);
        save(n + "_slide_half");
        for (unsigned f = level.slideFrames / 2 + 1; f <= level.slideFrames; ++f) drawSlideFrame(g);
        drawMarker(g, false);
        save(n + "_slide_done");
        g.screen() = playing;

        // The pause: a black screen with its one line.
        const FrameBuffer before = g.screen();
        g.screen().fill(0);
        drawText(g, data::gamePausedText.data());
        save(n + "_paused");
        g.screen() = before;

        // Every dialog, each over the game as it stood.
        const auto dialog = [&](const std::string& name, auto draw) {
            saveDialogArea(g);
            draw();
            save(n + "_" + name);
            restoreDialogArea(g);
        };
        dialog("get_ready_1", [&] {
            drawFilePanel(g);
            drawText(g, data::getReadyPlayer1Text.data());
        });
        dialog("get_ready_2", [&] {
            drawFilePanel(g);
            drawText(g, data::getReadyPlayer2Text.data());
        });
        dialog("save", [&] {
            drawFilePanel(g);
            drawText(g, data::kSaveGameText.data());
            drawText(g, data::kFileNameText.data());
            type("mmmmmmm", data::kFileNameFieldAt);
        });
        dialog("load", [&] {
            drawFilePanel(g);
            drawText(g, data::kLoadGameText.data());
            drawText(g, data::kFileNameText.data());
            type("tesk", data::kFileNameFieldAt);
        });
        dialog("loaderror", [&] {
            drawFilePanel(g);
            drawText(g, data::kLoadErrorText.data());
        });
        dialog("solved", [&] {
            copyRect(g.screen(), g.pictures.winSheet, 0, screenOffset(80, 50), 97, 160);
        });
        dialog("time_up", [&] {
            copyRect(g.screen(), g.pictures.winSheet, screenOffset(0, 97), screenOffset(80, 50), 97,
                     160);
        });
        dialog("best_times", [&] { records::showBestTimes(g); });
        dialog("best_entry", [&] {
            // A new best time in the second row, its name half typed.
            g.clock.hours = 1;
            g.clock.minutes = 23;
            g.clock.seconds = 45;
            records::showBestTimes(g);
            records::findBestRank(g);
            records::insertBestTime(g);
            records::insertBlankName(g);
            records::showBestTimes(g);
            type("ann",
                 std::uint16_t(data::kBestNameOffset + data::kBestRowPitch * g.records.bestRank));
        });

        // Player 2's turn under way: the two-player button held on as well.
        g.screen() = playing;
        drawButton(g, game::kCommandTwoPlayer, kOn);
        save(n + "_play_two_player");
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

    // Every glyph of the font.
    g.screen().fill(0);
    constexpr data::TextLine kAllGlyphs[] = {{8, 4, "abcdefghijklmnopqrstuvwxyz..:0123456789"}};
    drawText(g, data::makeTextBlock<data::textBlockSize(kAllGlyphs)>(kAllGlyphs).data());
    save("font");

    // The choice of pointing device on the black start screen: no mouse, then a mouse found and
    // each answer to it.
    g.screen().fill(0);
    drawText(g, data::noMouseText.data());
    save("device_no_mouse");
    g.screen().fill(0);
    drawText(g, data::mouseFoundText.data());
    save("device_mouse_found");
    const FrameBuffer found = g.screen();
    drawText(g, data::mouseChosenText.data());
    save("device_mouse_chosen");
    g.screen() = found;
    drawText(g, data::keyboardChosenText.data());
    save("device_keyboard_chosen");
}

} // namespace
} // namespace blockshift::display

int main() {
    try {
        blockshift::display::Screens().render();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockshift-screens: %s\n", e.what());
        return 1;
    }
}

// Save files of any length and content: loaded on the level that the length picks, drawn in
// the big and the small view and as the best-times table, saved again and loaded back.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/level_table.hpp"
#include "data/best_times_text.hpp"
#include "data/font.hpp"
#include "display/board_views.hpp"
#include "display/video.hpp"
#include "records/best_times.hpp"
#include "records/save_file.hpp"
#include "support.hpp"

namespace blockshift::fuzz {
namespace {

constexpr std::size_t kMaxInput = 2000;

bool inFont(std::uint8_t ch) {
    const auto* glyphs = data::fontChars.data();
    return std::find(glyphs, glyphs + data::kGlyphCount, ch) != glyphs + data::kGlyphCount;
}

bool isRowText(std::size_t inRow) {
    return (inRow >= data::kBestNameAt && inRow < data::kBestNameAt + 7) ||
           (inRow >= data::kBestTimeAt && inRow < data::kBestTimeAt + 8);
}

void setName(Game& g, const char* letters) {
    const std::size_t n = std::strlen(letters);
    std::copy_n(letters, n, g.records.saveName.begin());
    g.text.nameLength = static_cast<std::uint16_t>(n);
    records::makeSaveName(g);
}

// One Game, its pictures converted once; each input starts from the initial values of every
// state the loading, drawing and saving touch. Drawing only reads the pictures.
Game& freshState(GameRig& rig, std::uint16_t level) {
    static Game& g = [&rig]() -> Game& {
        Game& first = rig.fresh();
        rig.copyPictures(first, 0);
        display::enterGraphicsMode(first);
        return first;
    }();
    g.puzzle = PuzzleState{};
    g.play = PlayState{};
    g.text = TextState{};
    g.records = RecordsState{};
    g.puzzle.levelIndex = level;
    core::installLevelSpec(g.puzzle.level, level);
    return g;
}

const char* saveName(const Game& g) {
    return reinterpret_cast<const char*>(g.records.saveName.data());
}

} // namespace
} // namespace blockshift::fuzz

using namespace blockshift;
using namespace blockshift::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GameRig rig("saves");
    static const bool named = [] {
        for (const char* base : {"fuzz", "again"})
            for (char level = '1'; level <= '4'; ++level)
                std::ofstream(rig.dir / (std::string(base) + ".lv" + level)).put(0);
        return true;
    }();
    (void)named;
    if (size > kMaxInput) return -1;
    const auto level = static_cast<std::uint16_t>(size % 4);
    Game& g = freshState(rig, level);
    core::loadTarget(g.puzzle.currentBoard, level);
    records::resetBestTimes(g);

    setName(g, "fuzz");
    const std::string name = saveName(g);
    rig.files.files.clear();
    rig.files.replaced.clear();
    rig.files.files[name] = std::span<const std::uint8_t>(data, size);

    const Board board = g.puzzle.currentBoard;
    const auto table = g.records.bestTimesText;
    check(records::readSaveFile(g), "a file that opens and reads fails to load");
    // The board takes the first 400 bytes there are; the table only the characters it can
    // draw, and never an offset, separator or end mark.
    const std::size_t n = std::min(size, records::kSaveFileBytes);
    for (std::size_t i = 0; i < board.size(); ++i)
        check(g.puzzle.currentBoard[i] == (i < n ? data[i] : board[i]),
              "the board is not the file's");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::uint8_t got = g.records.bestTimesText[i];
        const std::size_t at = records::kSaveTableAt + i;
        if (!isRowText(i % data::kBestRowBytes) || at >= n)
            check(got == table[i], "a table byte changed that the file must not change");
        else
            check(got == (inFont(data[at]) ? data[at] : ' '),
                  "a table character is not the file's");
    }

    display::drawBigView(g, g.puzzle.currentBoard);
    display::drawSmallView(g, g.puzzle.currentBoard);
    records::showBestTimes(g);
    const Board loaded = g.puzzle.currentBoard;
    const auto shown = g.records.bestTimesText;

    setName(g, "again");
    check(records::writeSaveFile(g), "the save fails");
    check(rig.files.replaced.size() == 1 && rig.files.replaced[0].first == saveName(g),
          "the save does not write its one file");
    const Bytes& written = rig.files.replaced[0].second;
    check(written.size() == records::kSaveFileBytes, "a save file is not 640 bytes");
    check(std::equal(loaded.begin(), loaded.end(), written.begin()) &&
              std::equal(shown.begin(), shown.end(), written.begin() + records::kSaveTableAt) &&
              std::equal(records::kSaveFixedBytes.begin(), records::kSaveFixedBytes.end(),
                         written.begin() + records::kSaveFixedAt),
          "the file written is not the board, the table and the fixed bytes");

    // Loaded into a fresh system, the file gives the same board and table.
    Bytes copy = written;
    Game& h = freshState(rig, level);
    setName(h, "again");
    rig.files.files[saveName(h)] = copy;
    check(records::readSaveFile(h), "the file just saved does not load");
    check(h.puzzle.currentBoard == loaded && h.records.bestTimesText == shown,
          "the round trip changes the board or the table");
    return 0;
}

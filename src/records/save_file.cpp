#include "records/save_file.hpp"

#include <algorithm>

#include "data/font.hpp"
#include "state/game.hpp"

namespace blockshift::records {

namespace {

static_assert(kSaveTableAt - kSaveBoardAt == sizeof(Board));
static_assert(kSaveFixedAt - kSaveTableAt == data::kBuiltInBestTimesText.size());
static_assert(kSaveFileBytes - kSaveFixedAt == kSaveFixedBytes.size());

constexpr std::array<std::uint8_t, 4> kExtension{'.', 'l', 'v', '1'};
constexpr std::uint16_t kMaxNameLetters = 7;

// The name and time characters of a table row: the only bytes a file may change, so that the
// offsets, separators and end mark of the table always stay the built-in ones.
bool isRowText(std::size_t inRow) {
    return (inRow >= data::kBestNameAt && inRow < data::kBestNameAt + 7) ||
           (inRow >= data::kBestTimeAt && inRow < data::kBestTimeAt + 8);
}

// 0x90 closes fontChars but has no glyph of its own.
bool isFontCharacter(std::uint8_t ch) {
    const auto glyphs = data::fontChars.begin();
    return std::find(glyphs, glyphs + data::kGlyphCount, ch) != glyphs + data::kGlyphCount;
}

std::uint8_t drawable(std::uint8_t ch) {
    return isFontCharacter(ch) ? ch : ' ';
}

void install(Game& g, std::size_t count) {
    const auto& file = g.records.saveFileBuffer;
    const std::size_t boardBytes = std::min(count, kSaveTableAt);
    std::copy_n(file.begin(), boardBytes, g.puzzle.currentBoard.begin());
    auto& table = g.records.bestTimesText;
    for (std::size_t i = kSaveTableAt; i < std::min(count, kSaveFixedAt); ++i) {
        const std::size_t at = i - kSaveTableAt;
        if (isRowText(at % data::kBestRowBytes)) table[at] = drawable(file[i]);
    }
}

const char* fileName(const Game& g) {
    return reinterpret_cast<const char*>(g.records.saveName.data());
}

} // namespace

void makeSaveName(Game& g) {
    auto& name = g.records.saveName;
    const std::size_t letters = std::min(g.text.nameLength, kMaxNameLetters);
    std::copy(kExtension.begin(), kExtension.end(), name.begin() + letters);
    const std::uint16_t level = g.puzzle.levelIndex;
    name[letters + 3] = static_cast<std::uint8_t>('1' + std::min<std::uint16_t>(level, 3));
    name[letters + 4] = 0;
}

bool writeSaveFile(Game& g) {
    auto& file = g.records.saveFileBuffer;
    std::copy(g.puzzle.currentBoard.begin(), g.puzzle.currentBoard.end(),
              file.begin() + kSaveBoardAt);
    std::copy(g.records.bestTimesText.begin(), g.records.bestTimesText.end(),
              file.begin() + kSaveTableAt);
    std::copy(kSaveFixedBytes.begin(), kSaveFixedBytes.end(), file.begin() + kSaveFixedAt);

    const platform::DosResult created = g.pc.createFile(fileName(g));
    if (created.carry) return false;
    const platform::DosResult written =
        g.pc.writeFile(created.ax, file.data(), static_cast<std::uint16_t>(file.size()));
    // The close commits the new file; it must happen whatever the write did.
    const platform::DosResult closed = g.pc.closeFile(created.ax);
    return !written.carry && !closed.carry;
}

bool readSaveFile(Game& g) {
    const platform::DosResult opened = g.pc.openFile(fileName(g));
    if (opened.carry) return false;
    auto& file = g.records.saveFileBuffer;
    const platform::DosResult read =
        g.pc.readFile(opened.ax, file.data(), static_cast<std::uint16_t>(file.size()));
    g.pc.closeFile(opened.ax);
    // A failed read installs nothing: the staging buffer keeps the board and table apart.
    if (read.carry) return false;
    install(g, std::min<std::size_t>(read.ax, file.size()));
    return true;
}

} // namespace blockshift::records

/*
 * Checks saving and loading, first the file functions and then the dialogs over them. A save is
 * 640 bytes: 400 board cells, the 210 bytes of the best times text and 30 fixed bytes. The file
 * tests call name(), which leaves the finished file name in the game for writeSaveFile and
 * readSaveFile. The dialog tests queue the typed answer before they call saveGame or loadGame,
 * since the call returns only when the dialog is over, and look for the error text in the frames
 * presented meanwhile.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/best_times_text.hpp"
#include "data/font.hpp"
#include "data/record_texts.hpp"
#include "display/board_views.hpp"
#include "display/text.hpp"
#include "input/rig.hpp"
#include "records/best_times.hpp"
#include "records/save_dialogs.hpp"
#include "records/save_file.hpp"

namespace blockshift::records {
namespace {

using testing::Rig;

// A file that is not there gives an empty vector, so a missing save shows up as a wrong size or
// content.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes at the end of the function, so the bytes are in the file before the code under
// test opens it.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class SaveFile : public ::testing::Test {
  protected:
    Rig rig;
    Game& g = rig.g;

    // No cell agrees with goodFile(), which holds 31 minus this value: cell 0 is 0 here and 31
    // after a load.
    SaveFile() {
        for (std::size_t i = 0; i < g.puzzle.currentBoard.size(); ++i)
            g.puzzle.currentBoard[i] = static_cast<std::uint8_t>(i % 32);
    }
    // makeSaveName finds the letters at the front of saveName and their count in nameLength, so it
    // is called last. The level stays set for the calls that follow.
    void name(const std::string& letters, std::uint16_t level) {
        std::copy(letters.begin(), letters.end(), g.records.saveName.begin());
        g.text.nameLength = static_cast<std::uint16_t>(letters.size());
        g.puzzle.levelIndex = level;
        makeSaveName(g);
    }
    // Reads up to the zero byte, which makeSaveName has to put behind the level digit.
    std::string saveName() const {
        return reinterpret_cast<const char*>(g.records.saveName.data());
    }
    // A file of the right layout: board cells 31 - i % 32, names "file" + row letter.
    std::vector<std::uint8_t> goodFile() const {
        std::vector<std::uint8_t> bytes(640);
        for (std::size_t i = 0; i < 400; ++i) bytes[i] = static_cast<std::uint8_t>(31 - i % 32);
        std::copy(data::kBuiltInBestTimesText.begin(), data::kBuiltInBestTimesText.end(),
                  bytes.begin() + 400);
        // The built-in text already gives the right layout, so only bytes 2 to 8 of each 21-byte
        // row change. Row 0 is named "filera ", the blank filling the seventh place.
        for (std::size_t row = 0; row < 10; ++row) {
            const std::string n = std::string("filer") + char('a' + row) + " ";
            std::copy(n.begin(), n.end(), bytes.begin() + 400 + 21 * row + 2);
        }
        std::copy(kSaveFixedBytes.begin(), kSaveFixedBytes.end(), bytes.begin() + 610);
        return bytes;
    }
};

TEST_F(SaveFile, NameIsTheLettersTheExtensionAndTheLevelDigit) {
    struct Case {
        std::string letters;
        std::uint16_t level;
        std::string expected;
    };
    // The index counts from 0, the digit from 1 up to 4 at most: index 3 gives lv4, and so do 7
    // and 0xFFFF, where adding 1 in 16 bits would wrap to 0. Without letters the name is the
    // extension alone.
    const Case cases[] = {
        {"abc", 1, "abc.lv2"}, {"abc", 2, "abc.lv3"}, {"abcdefg", 0, "abcdefg.lv1"},
        {"", 3, ".lv4"},       {"z", 7, "z.lv4"},     {"q", 0xFFFF, "q.lv4"},
    };
    for (const auto& c : cases) {
        // The filling removes the zeros of an earlier name, so a name written without its own end
        // would run on into '#'.
        g.records.saveName.fill('#');
        name(c.letters, c.level);
        EXPECT_EQ(saveName(), c.expected);
    }
}

TEST_F(SaveFile, WritesTheBoardTheTableAndTheFixedBytes) {
    resetBestTimes(g);
    g.records.bestTimesText[2] = 'x';
    name("abc", 1);
    ASSERT_TRUE(writeSaveFile(g));
    const auto bytes = readBytes(rig.dir / "abc.lv2");
    ASSERT_EQ(bytes.size(), 640u);
    EXPECT_TRUE(
        std::equal(g.puzzle.currentBoard.begin(), g.puzzle.currentBoard.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(g.records.bestTimesText.begin(), g.records.bestTimesText.end(),
                           bytes.begin() + 400));
    EXPECT_EQ(bytes[402], 'x');
    EXPECT_EQ(bytes[609], 0xFF);
    // The tail is the first get-ready TextBlock, then the start of the second.
    const auto* tail = bytes.data() + 610;
    // Offsets are stored low byte first. The first block takes 2 + 9 + 1 + 2 + 8 + 1 = 23 bytes;
    // the 7 left of the 30 hold the second's offset and five letters.
    EXPECT_EQ(tail[0] | tail[1] << 8, screenOffset(120, 84));
    EXPECT_EQ(std::string(tail + 2, tail + 11), "get ready");
    EXPECT_EQ(tail[11], 0);
    EXPECT_EQ(tail[12] | tail[13] << 8, screenOffset(126, 100));
    EXPECT_EQ(std::string(tail + 14, tail + 22), "player 1");
    EXPECT_EQ(tail[22], 0xFF);
    EXPECT_EQ(tail[23] | tail[24] << 8, screenOffset(120, 84));
    EXPECT_EQ(std::string(tail + 25, tail + 30), "get r");
}

TEST_F(SaveFile, ReadingBackRestoresBoardAndTable) {
    resetBestTimes(g);
    g.records.bestTimesText[2] = 'x';
    g.puzzle.currentBoard[399] = 200; // cells above 31 are kept as they are
    const Board board = g.puzzle.currentBoard;
    const auto text = g.records.bestTimesText;
    name("abc", 1);
    ASSERT_TRUE(writeSaveFile(g));
    g.puzzle.currentBoard.fill(0);
    resetBestTimes(g);
    ASSERT_TRUE(readSaveFile(g));
    EXPECT_EQ(g.puzzle.currentBoard, board);
    EXPECT_EQ(g.records.bestTimesText, text);
}

TEST_F(SaveFile, LoadOnlyFindsTheFileOfItsOwnLevel) {
    name("abc", 1);
    ASSERT_TRUE(writeSaveFile(g));
    const Board board = g.puzzle.currentBoard;
    g.puzzle.currentBoard.fill(9);
    // Index 2 asks for abc.lv3 while only abc.lv2 exists, and the board of nines has to stay.
    name("abc", 2);
    EXPECT_FALSE(readSaveFile(g));
    EXPECT_EQ(g.puzzle.currentBoard[0], 9);
    name("ABC", 1); // the lookup ignores case
    EXPECT_TRUE(readSaveFile(g));
    EXPECT_EQ(g.puzzle.currentBoard, board);
}

TEST_F(SaveFile, AShortFileReplacesWhatItHolds) {
    struct Case {
        std::size_t size;
        std::size_t boardCells; // cells taken from the file
        std::size_t tableBytes; // table bytes the file reaches
    };
    // Size 401 replaces the whole board and one table byte; the rest of the table stays. 610 and
    // 700 give the same result, so the load depends neither on the fixed bytes being there nor on
    // the length ending at 640.
    const Case cases[] = {{0, 0, 0},       {1, 1, 0},       {399, 399, 0},
                          {400, 400, 0},   {401, 400, 1},   {500, 400, 100},
                          {609, 400, 209}, {610, 400, 210}, {700, 400, 210}};
    const Board oldBoard = g.puzzle.currentBoard;
    auto full = goodFile();
    full.resize(700, 0x41);
    for (const auto& c : cases) {
        // Each case starts from the old contents, or what the case before had loaded would be
        // taken for this one's.
        g.puzzle.currentBoard = oldBoard;
        g.records.bestTimesText = data::kBuiltInBestTimesText;
        writeBytes(rig.dir / "abc.lv1", {full.begin(), full.begin() + c.size});
        name("abc", 0);
        ASSERT_TRUE(readSaveFile(g)) << c.size;
        for (std::size_t i = 0; i < 400; ++i)
            ASSERT_EQ(g.puzzle.currentBoard[i], i < c.boardCells ? full[i] : oldBoard[i])
                << "size " << c.size << ", cell " << i;
        for (std::size_t i = 0; i < 210; ++i)
            ASSERT_EQ(g.records.bestTimesText[i],
                      i < c.tableBytes ? full[400 + i] : data::kBuiltInBestTimesText[i])
                << "size " << c.size << ", table byte " << i;
    }
}

// The first load finds no file, the second opens one and fails while reading it. Either way the
// board and the table must stay as they were.
TEST_F(SaveFile, AFailedOpenOrReadInstallsNothing) {
    const Board board = g.puzzle.currentBoard;
    const auto text = g.records.bestTimesText;
    name("none", 0);
    EXPECT_FALSE(readSaveFile(g));
    writeBytes(rig.dir / "bad.lv1", goodFile());
    name("bad", 0);
    rig.host.faults.failReads = true;
    EXPECT_FALSE(readSaveFile(g));
    EXPECT_EQ(g.puzzle.currentBoard, board);
    EXPECT_EQ(g.records.bestTimesText, text);
    // The file was closed: with the disk healthy again it reads as before.
    rig.host.faults.failReads = false;
    EXPECT_TRUE(readSaveFile(g));
}

TEST_F(SaveFile, ADamagedTableKeepsItsLayoutAndOnlyDrawableCharacters) {
    auto bytes = goodFile();
    for (std::size_t i = 400; i < 610; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Row 0: a name of font characters stays; other bytes of the row are damaged.
    const std::string kept = "a.9:z0 ";
    std::copy(kept.begin(), kept.end(), bytes.begin() + 402);
    bytes[403] = 'A';  // upper case has no glyph
    bytes[404] = 0x90; // ends fontChars but is no character
    bytes[405] = 0;
    bytes[406] = 0xFF;
    writeBytes(rig.dir / "bad.lv1", bytes);
    name("bad", 0);
    ASSERT_TRUE(readSaveFile(g));
    const auto& text = g.records.bestTimesText;
    // The four damaged places, 1 to 4 of "a.9:z0 ", have each become a blank; the a, the 0 and the
    // last blank were drawable and stay.
    EXPECT_EQ(std::string(text.begin() + 2, text.begin() + 9), "a    0 ");
    for (std::size_t i = 0; i < 210; ++i) {
        const std::size_t inRow = i % 21;
        // Places 12 to 19 are the whole time with its dots, for which the test asks only that they
        // can be drawn. The bytes outside name and time must be the built-in ones again.
        const bool characters = (inRow >= 2 && inRow < 9) || (inRow >= 12 && inRow < 20);
        if (!characters) {
            EXPECT_EQ(text[i], data::kBuiltInBestTimesText[i]) << "byte " << i;
            continue;
        }
        const auto glyphs = data::fontChars.begin();
        // Only the first kGlyphCount entries are searched, so that the 0x90 ending the list does
        // not pass; the blank is allowed separately.
        const bool drawable = text[i] == ' ' || std::find(glyphs, glyphs + data::kGlyphCount,
                                                          text[i]) != glyphs + data::kGlyphCount;
        EXPECT_TRUE(drawable) << "byte " << i << " is 0x" << std::hex << int(text[i]);
    }
    // Drawing it stays on the screen (the sanitizer build would stop on anything else).
    showBestTimes(g);
}

// Adds a patterned screen and a watch on the presented frames. An error text is gone again when
// saveGame or loadGame returns, so only the frames in between can show that it was there.
class SaveDialogs : public SaveFile {
  protected:
    SaveDialogs() {
        for (std::size_t i = 0; i < g.screen().size(); ++i)
            g.screen()[i] = static_cast<std::uint8_t>(1 + i % 31);
        // With level index 1 the files of these tests end in .lv2.
        g.puzzle.levelIndex = 1;
        resetBestTimes(g);
        rig.host.onPresent(
            [this](std::uint64_t, const FrameBuffer& frame, const platform::DacPalette&, bool) {
                // Once set, seen stays set after the text has left the screen; watch() clears it.
                if (watched != nullptr && shownOn(frame, watched)) seen = true;
            });
    }
    // Types the letters, then `end`.
    void answer(const std::string& letters, platform::KeyStroke end) {
        rig.type(letters);
        // The end key is placed behind the letters by their number: "abc" gives 5 * 3 + 5 = 20, an
        // empty name 5.
        rig.type({end}, 5 * letters.size() + 5);
    }
    // Whether `frame` already holds the text: drawing it over a copy changes nothing.
    bool shownOn(const FrameBuffer& frame, const std::uint8_t* block) {
        // Drawn on the second rig, as drawing on the game's own screen would put the very text
        // there that is looked for.
        scratch.g.screen() = frame;
        display::drawText(scratch.g, block);
        return scratch.g.screen() == frame;
    }
    // Watches the presented frames for `block`.
    void watch(const std::uint8_t* block) {
        // A text already on the screen would make seen meaningless. A failed ASSERT leaves only
        // this function, so the test itself would go on without the new watch.
        ASSERT_FALSE(shownOn(g.screen(), block));
        watched = block;
        seen = false;
    }

    Rig scratch;
    const std::uint8_t* watched = nullptr;
    bool seen = false;
};

TEST_F(SaveDialogs, SaveTakesANameWritesTheFileAndRestoresTheScreen) {
    const FrameBuffer before = g.screen();
    // Watched although it must not appear: seen has to be false at the end.
    watch(data::kSaveErrorText.data());
    answer("abc", testing::kEsc); // Esc saves too
    saveGame(g);
    EXPECT_EQ(readBytes(rig.dir / "abc.lv2").size(), 640u);
    EXPECT_EQ(testing::screenDiff(g.screen(), before), "");
    EXPECT_FALSE(seen);
}

TEST_F(SaveDialogs, LoadInstallsTheBoardAndNames) {
    writeBytes(rig.dir / "abc.lv2", goodFile());
    watch(data::kLoadErrorText.data());
    answer("abc", testing::kEnter);
    loadGame(g);
    EXPECT_FALSE(seen);
    EXPECT_EQ(g.puzzle.currentBoard[0], 31);
    EXPECT_EQ(g.records.bestTimesText[2], 'f');
}

TEST_F(SaveDialogs, AFailedLoadSaysSoAndWaitsForAKey) {
    const Board board = g.puzzle.currentBoard;
    const FrameBuffer before = g.screen();
    answer("abc", testing::kEnter);
    watch(data::kLoadErrorText.data());
    // This key is placed at 60, well behind the Enter at 20, so it is left for the error message.
    // Returning before it would mean that the message had not waited.
    const std::uint64_t ack = rig.type({testing::typed('x')}, 60);
    loadGame(g);
    EXPECT_TRUE(seen);
    EXPECT_GE(rig.refresh(), ack);
    EXPECT_EQ(g.puzzle.currentBoard, board);
    // The dialog is gone and the small view shows the board, as after every load.
    scratch.g.puzzle = g.puzzle;
    // The expected picture is built on the second rig: the screen from before the dialog, with the
    // small view of the unchanged board drawn over it.
    scratch.g.screen() = before;
    display::drawSmallView(scratch.g, board);
    EXPECT_EQ(testing::screenDiff(g.screen(), scratch.g.screen()), "");
}

TEST_F(SaveDialogs, AFailedSaveSaysSoAndKeepsTheOldFile) {
    struct Case {
        std::string letters;
        bool fullDisk;
    };
    // An empty name fails on a healthy disk; "abc" is a good name whose write fails.
    const Case cases[] = {{"", false}, {"abc", true}};
    writeBytes(rig.dir / "abc.lv2", goodFile());
    for (const auto& c : cases) {
        rig.host.faults.failWrites = c.fullDisk;
        answer(c.letters, testing::kEnter);
        // In the second case this also checks that the first case's message has left the screen.
        watch(data::kSaveErrorText.data());
        const std::uint64_t ack = rig.type({testing::typed('x')}, 60);
        saveGame(g);
        EXPECT_TRUE(seen) << c.letters;
        EXPECT_GE(rig.refresh(), ack) << c.letters;
        EXPECT_EQ(readBytes(rig.dir / "abc.lv2"), goodFile()) << c.letters;
    }
}

} // namespace
} // namespace blockshift::records

/*
 * Plays scripted sessions of the whole game and checks what each leaves behind: screen shots
 * (.raw), state dumps (.json), save files and the live game object. A test first writes any save
 * file its script loads, then calls play, and then reads the results by name, so that order
 * matters. Expected boards are computed with the game's own level table and line rotation, not
 * stored. The picture checks compare pixels in fixed rectangles or against the game's sprite
 * sheets. The last tests run the command-line runner instead and check its output and exit status.
 */
#include <cstdio>
#include <cstdlib>

#include "core/level_table.hpp"
#include "core/rotation.hpp"
#include "data/best_times_text.hpp"
#include "pc/pc.hpp"
#include "records/best_times.hpp"
#include "scene_fixture.hpp"

namespace blockshift::testing {
namespace {

// Rect holds left, top, right, bottom, with both corners included: this one is 127 - 112 + 1 = 16
// pixels wide.
constexpr Rect kHourglass{112, 19, 127, 181};
constexpr Rect kClockDigits{32, 52, 95, 63};
constexpr Rect kDialog{80, 40, 239, 169};
constexpr std::uint8_t kInk = 1;

// Levels count from 0 here, so target(0) is the solved board of level 1, whose save files end in
// .lv1.
Board target(std::uint16_t level) {
    return core::levelTarget(level);
}

Board rotated(Board b, std::uint16_t level, std::uint16_t direction,
              std::initializer_list<int> lines) {
    for (int line : lines)
        core::rotateLine(b, level, direction, static_cast<std::uint16_t>(line - 1));
    return b;
}

// Level 1's target with column 1 one block up: one move from solved.
Board nearBoard() {
    return rotated(target(0), 0, 1, {1});
}

// Takes hours, minutes, seconds and reads three entries without a check: {1, 2, 3} gives 3600 +
// 120 + 3 = 3723.
int seconds(const std::vector<int>& hms) {
    return hms[0] * 3600 + hms[1] * 60 + hms[2];
}

// Text drawn in a row: glyphs leave ink in their black boxes.
bool hasText(const FrameBuffer& f, unsigned x1, unsigned y, unsigned x2) {
    // One pixel of ink is enough, so this proves that something is written there, not what it
    // says. The bottom edge is included, which makes the strip nine rows high: y 145 covers 145 to
    // 153.
    return count(f,
                 Rect{static_cast<std::uint16_t>(x1), static_cast<std::uint16_t>(y),
                      static_cast<std::uint16_t>(x2), static_cast<std::uint16_t>(y + 8)},
                 kInk) > 0;
}

TEST_F(SceneTest, DeviceChoiceWaitsForMOrKAndTakesK) {
    play("device_keyboard.run");
    const FrameBuffer prompt = frame("prompt.raw");
    EXPECT_TRUE(hasText(prompt, 68, 80, 250));  // "mouse system detected"
    EXPECT_TRUE(hasText(prompt, 14, 95, 305));  // "press m and k for pointing device"
    EXPECT_TRUE(hasText(prompt, 54, 105, 260)); // "m mouse      k keyboard"
    EXPECT_FALSE(hasText(prompt, 0, 145, 319));
    // Whole frames are compared, so nothing on the screen may change while the question waits.
    EXPECT_EQ(frame("waiting.raw"), prompt);
    const FrameBuffer chosen = frame("chosen.raw");
    EXPECT_TRUE(hasText(chosen, 88, 145, 240)); // "keyboard mode on", the prompt above it
    // The listed rectangles are left out of the comparison. Only the strip with the new line may
    // differ, which shows that the prompt was not redrawn or cleared.
    EXPECT_EQ(differences(chosen, prompt, {Rect{0, 145, 319, 153}}), 0);
    const State idle("idle.json");
    // raw gives the JSON text as written, so the quotes belong to the expected value.
    EXPECT_EQ(idle.raw("inputMode"), "\"keyboard\"");
    EXPECT_EQ(game().pointer.inputMode, 0);
}

TEST_F(SceneTest, DeviceChoiceTakesTheMouse) {
    play("device_mouse.run");
    EXPECT_EQ(State("idle.json").raw("inputMode"), "\"mouse\"");
    // The pointer's tip at the middle of the screen, in its shades of red.
    const std::uint8_t tip = frame("idle.raw")[screenOffset(160, 100)];
    // A range, because the tip may have any of the four shades 48 to 51.
    EXPECT_GE(tip, 48);
    EXPECT_LE(tip, 51);
}

TEST_F(SceneTest, WithoutADriverTheMessageWaitsForAKey) {
    play("device_none.run", false);
    const FrameBuffer message = frame("message.raw");
    EXPECT_TRUE(hasText(message, 97, 85, 230));  // "no mouse found"
    EXPECT_TRUE(hasText(message, 85, 100, 240)); // "keyboard mode on"
    EXPECT_EQ(frame("waiting.raw"), message) << "a digit gives no code and ends nothing";
    const State idle("idle.json");
    EXPECT_EQ(idle.raw("inputMode"), "\"keyboard\"");
    EXPECT_EQ(idle.number("gamePhase"), kIdle);
}

TEST_F(SceneTest, KeyboardGameFromASaveFileEndsWithTheEndPictureAndABestTime) {
    // Must come before play, since the script loads the file by this name. A board one move from
    // solved keeps the script short and its result certain.
    writeSave("near.lv1", nearBoard());
    play("keyboard_solve.run");
    EXPECT_EQ(State("loaded.json").board("currentBoard"), nearBoard());
    const State finished("finished.json");
    EXPECT_EQ(finished.number("gamePhase"), kFinished);
    EXPECT_EQ(finished.number("moveCount"), 1);
    EXPECT_FALSE(finished.flag("clockRunning"));
    // The arguments are the place on the screen, the sheet, the place in the sheet, and the size.
    // At x 80 a picture 160 wide is centred: 80 + 160 + 80 = 320.
    EXPECT_TRUE(
        showsPicture(frame("end.raw"), 80, 50, game().pictures.winSheet.data(), 0, 0, 160, 97));

    const FrameBuffer table = frame("table.raw");
    EXPECT_TRUE(hasText(table, 103, 46, 130)) << "the typed name in the top row";
    EXPECT_TRUE(hasText(table, 178, 46, 230)) << "its time";
    // Table rows are 12 pixels apart, so this is the tenth and last one, at y 154.
    EXPECT_TRUE(hasText(table, 103, 46 + 12 * 9, 170)) << "the rest of the table";

    const State done("done.json");
    // Names are padded with spaces to seven characters. The new entry pushes the default name down
    // to the second row.
    EXPECT_EQ(done.strings("bestNames")[0], "ann    ");
    EXPECT_EQ(done.strings("bestNames")[1], "tesklar");
    // The times are one flat list, three numbers to a row: row r starts at 3 * r.
    const auto times = done.numbers("bestTimes");
    const std::vector<int> first(times.begin(), times.begin() + 3);
    EXPECT_EQ(first, finished.numbers("clock"));
    EXPECT_LE(seconds(first), 3);
    EXPECT_EQ(done.number("gamePhase"), kIdle);
    EXPECT_EQ(done.number("scrambleCount"), 10);
}

TEST_F(SceneTest, MouseGameHighlightsTheClickedMarker) {
    writeSave("near.lv1", nearBoard());
    play("mouse_solve.run");
    // Down-marker sprite of level 1, highlighted, left of the pointer's block at x 160.
    const auto& arrows = *game().puzzle.level.arrowSprites;
    const std::uint16_t sprite = arrows[2].highlighted;
    // A sprite is an offset into a sheet 320 pixels wide, so the remainder is its x and the
    // quotient its y: 3207 would be x 7, y 10. The marker is 7 wide and ends at x 159, right
    // beside the block.
    EXPECT_TRUE(showsPicture(frame("sliding.raw"), 153, 173, game().pictures.tileSheet.data(),
                             sprite % 320, sprite / 320, 7, 16));
    EXPECT_EQ(State("finished.json").number("gamePhase"), kFinished);
    const State done("done.json");
    EXPECT_EQ(done.strings("bestNames")[0], "bo     ");
    EXPECT_EQ(done.raw("inputMode"), "\"mouse\"");
}

TEST_F(SceneTest, AHeldButtonDoesNotPlayOnAfterTheSolvingMove) {
    writeSave("near.lv1", nearBoard());
    play("mouse_hold.run");
    const State held("held.json");
    EXPECT_EQ(held.number("gamePhase"), kFinished);
    // A repeat of the held button would show here as a second move, and below as a board turned
    // away from its target.
    EXPECT_EQ(held.number("moveCount"), 1);
    EXPECT_EQ(held.board("currentBoard"), target(0));
}

TEST_F(SceneTest, BandMoveOnRowSevenOfLevelTwoSlidesRowsFiveToEight) {
    play("band_move.run");
    const State start("start.json");
    EXPECT_EQ(start.number("levelIndex"), 1);
    EXPECT_EQ(State("selected.json").numbers("keySelection"), (std::vector<int>{2, 7}));
    const State after("after.json");
    // A band move counts once for each row it slides, hence 4 for one keystroke.
    EXPECT_EQ(after.number("moveCount"), 4);
    // The level starts scrambled, so the expected board is built from the dump taken before the
    // move, not from the target.
    EXPECT_EQ(after.board("currentBoard"),
              rotated(start.board("currentBoard"), 1, 2, {5, 6, 7, 8}));
    EXPECT_EQ(after.number("gamePhase"), kRunning);
}

TEST_F(SceneTest, AnUnlistedKeyAfterAShiftedOneRewritesTheShiftFlagsItIsReadWith) {
    play("f10_after_shift.run");
    // The board alone proves little, as two opposite band moves also cancel out. The count tells
    // them apart: two single moves give 2, two band moves would give 8.
    const State start("start.json"), after("after.json");
    // Right, then Left on row 7 alone: the board as it was, two single moves.
    EXPECT_EQ(after.number("moveCount"), 2);
    EXPECT_EQ(after.board("currentBoard"), start.board("currentBoard"));
    EXPECT_EQ(after.number("gamePhase"), kRunning);
}

TEST_F(SceneTest, PauseAndResumeRestoreTheScreen) {
    play("pause.run");
    const FrameBuffer paused = frame("paused.raw");
    // An empty frame is colour 0 throughout, so the board must be hidden entirely while the game
    // is paused.
    EXPECT_EQ(differences(paused, FrameBuffer{}, {Rect{105, 95, 200, 103}}), 0) << "only the text";
    EXPECT_TRUE(hasText(paused, 105, 95, 200));
    const State p("paused.json"), still("stillpaused.json"), resumed("resumed.json");
    EXPECT_EQ(p.number("gamePhase"), kPaused);
    EXPECT_FALSE(p.flag("clockRunning"));
    // Two dumps from the same pause: the clock must not move between them.
    EXPECT_EQ(still.numbers("clock"), p.numbers("clock"));
    EXPECT_TRUE(resumed.flag("clockRunning"));
    // Everything but what the next frames of the turn redraw, pointer included.
    EXPECT_EQ(differences(frame("after.raw"), frame("before.raw"), {kHourglass, kClockDigits}), 0);
}

TEST_F(SceneTest, StopScramblesAnewWithTheCountBackAtTen) {
    play("stop_rescramble.run");
    // The count is first raised to 13, so that finding 10 after the stop shows a reset and not a
    // value that never changed.
    EXPECT_EQ(State("counted.json").number("scrambleCount"), 13);
    const State started("started.json"), stopped("stopped.json");
    EXPECT_EQ(started.number("gamePhase"), kRunning);
    EXPECT_EQ(stopped.number("gamePhase"), kIdle);
    EXPECT_EQ(stopped.number("scrambleCount"), 10);
    EXPECT_FALSE(stopped.flag("clockRunning"));
    EXPECT_NE(stopped.board("currentBoard"), started.board("currentBoard"));
}

TEST_F(SceneTest, ScrambleCountZeroFinishesAtOnce) {
    play("scramble_zero.run");
    EXPECT_EQ(State("zero.json").number("scrambleCount"), 0);
    // With no scrambling moves the board is still the target, so the game is solved as soon as it
    // starts.
    EXPECT_EQ(State("zero.json").board("currentBoard"), target(0));
    const State finished("finished.json");
    EXPECT_EQ(finished.number("gamePhase"), kFinished);
    EXPECT_EQ(finished.numbers("clock"), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(
        showsPicture(frame("end.raw"), 80, 50, game().pictures.winSheet.data(), 0, 0, 160, 97));
    const State done("done.json");
    const auto times = done.numbers("bestTimes");
    // A time of 0:00:00 is a valid entry and ranks first; the default 1:00:00 moves to the second
    // row.
    EXPECT_EQ(std::vector<int>(times.begin(), times.begin() + 6),
              (std::vector<int>{0, 0, 0, 1, 0, 0}));
    // A name entered empty is stored as seven spaces.
    EXPECT_EQ(done.strings("bestNames")[0], "       ");
}

TEST_F(SceneTest, MatchSolvedByPlayerTwoRanksTheTimeLeft) {
    writeSave("near.lv1", nearBoard());
    play("match_player2.run");
    EXPECT_TRUE(hasText(frame("ready1.raw"), 120, 84, 200));
    const State end1("end1.json"), ready2("ready2.json"), end2("end2.json"), done("done.json");
    const int playerOne = seconds(end1.numbers("clock"));
    // Player 2's clock counts down from player 1's time, so player 1 must take long enough to
    // leave player 2 time to solve the board.
    EXPECT_GE(playerOne, 9);
    EXPECT_TRUE(ready2.flag("playerTwoTurn"));
    EXPECT_EQ(ready2.board("currentBoard"), nearBoard()) << "player 2 gets the same board";
    EXPECT_EQ(ready2.board("matchBoard"), nearBoard());
    EXPECT_TRUE(hasText(frame("ready2.raw"), 126, 100, 200));
    const int left = seconds(end2.numbers("clock"));
    // What is ranked for player 2 is the time left, not the time used. If player 1 took 10 seconds
    // and player 2 solves with 8 left, 8 goes in the table, ahead of the 10.
    EXPECT_LT(left, playerOne);
    EXPECT_GE(left, playerOne - 3);
    const auto times = done.numbers("bestTimes");
    EXPECT_EQ(seconds({times[0], times[1], times[2]}), left);
    EXPECT_EQ(seconds({times[3], times[4], times[5]}), playerOne);
    EXPECT_EQ(done.strings("bestNames")[0], "two    ");
    EXPECT_EQ(done.strings("bestNames")[1], "one    ");
    EXPECT_FALSE(done.flag("playerTwoTurn"));
    EXPECT_EQ(done.number("gamePhase"), kIdle);
}

TEST_F(SceneTest, MatchLostOnTheCountdown) {
    writeSave("near.lv1", nearBoard());
    play("match_timeout.run");
    const State timeout("timeout.json");
    EXPECT_TRUE(timeout.flag("timedOut"));
    EXPECT_EQ(timeout.number("gamePhase"), kFinished);
    // Running out of time sets the clock to 99:00:00, which stands for a lost turn and is no
    // measured time.
    EXPECT_EQ(timeout.numbers("clock"), (std::vector<int>{99, 0, 0}));
    // The second picture in the sheet, directly below the 97 rows of the one shown for a win.
    EXPECT_TRUE(
        showsPicture(frame("end2.raw"), 80, 50, game().pictures.winSheet.data(), 0, 97, 160, 97));
    const State done("done.json");
    const auto times = done.numbers("bestTimes");
    EXPECT_LE(seconds({times[0], times[1], times[2]}), 6) << "player 1's time";
    // The second row is still the default 1:00:00, moved down one place by player 1's entry.
    EXPECT_EQ(seconds({times[3], times[4], times[5]}), 3600) << "99:00:00 does not enter";
    EXPECT_FALSE(done.flag("playerTwoTurn"));
    EXPECT_EQ(done.number("gamePhase"), kIdle);
}

TEST_F(SceneTest, StoppingPlayerTwoEndsTheMatch) {
    writeSave("near.lv1", nearBoard());
    play("match_stop.run");
    const State stopped("stopped.json");
    EXPECT_EQ(stopped.number("gamePhase"), kIdle) << "no countdown ends a turn in the idle phase";
    EXPECT_FALSE(stopped.flag("playerTwoTurn"));
    EXPECT_FALSE(stopped.flag("clockRunning"));
    EXPECT_FALSE(stopped.flag("timedOut"));
    const State ready("ready.json");
    // The two-player setting outlives the stopped match, but the next one begins with player 1
    // again.
    EXPECT_FALSE(ready.flag("playerTwoTurn"));
    EXPECT_TRUE(ready.flag("twoPlayer"));
    EXPECT_TRUE(hasText(frame("ready.raw"), 126, 100, 200)); // "player 1"
}

TEST_F(SceneTest, PracticeBandMoveAndItsEnd) {
    play("practice.run");
    const State practice("practice.json"), p("p.json"), band("band.json"), ended("ended.json");
    EXPECT_EQ(practice.number("gamePhase"), kPractice);
    EXPECT_EQ(practice.board("currentBoard"), target(0));
    EXPECT_EQ(p.number("gamePhase"), kPractice) << "no pause in practice";
    EXPECT_EQ(band.number("gamePhase"), kPractice);
    EXPECT_EQ(band.number("moveCount"), 4);
    // Practice starts from the solved board, so the expected result can be built from the target
    // without a dump from before the move.
    const Board moved = rotated(target(0), 0, 3, {1, 2, 3, 4});
    EXPECT_EQ(band.board("currentBoard"), moved);
    EXPECT_FALSE(band.flag("clockRunning"));
    EXPECT_EQ(ended.number("gamePhase"), kIdle);
    EXPECT_EQ(ended.board("currentBoard"), moved) << "the next start plays the practised board";
    // The small view shows that board: cell (0, 0) is a 5 x 5 square at (7, 144).
    EXPECT_EQ(count(frame("ended.raw"), Rect{7, 144, 11, 148}, moved[0]), 25);
}

TEST_F(SceneTest, LevelChangeResetsBoardCountAndBestTimes) {
    play("level_change.run");
    const State before("before.json"), after("after.json");
    EXPECT_EQ(before.numbers("bestTimes")[2], 0);
    EXPECT_EQ(before.strings("bestNames")[0], "ace    ");
    EXPECT_EQ(before.number("scrambleCount"), 11);
    EXPECT_EQ(after.number("levelIndex"), 1);
    EXPECT_EQ(after.number("scrambleCount"), 10);
    const auto times = after.numbers("bestTimes");
    // The default table runs from 1:00:00 in the first row to 10:00:00 in the tenth; this checks
    // the hours of each.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(times[3 * i], i + 1);
    for (const auto& name : after.strings("bestNames")) EXPECT_EQ(name, "tesklar");
    const Board b = after.board("currentBoard");
    // A board has 20 by 20 cells stored row by row, and level 2 uses the top left 12 by 12. Cell
    // 13 (row 0, column 13) and cell 240 (row 12, column 0) lie outside and must be 0.
    for (int i = 0; i < 400; ++i) {
        if (i / 20 >= 12 || i % 20 >= 12) {
            EXPECT_EQ(b[i], 0) << i;
        }
    }
}

TEST_F(SceneTest, SaveAndLoad) {
    play("save_load.run");
    const State saved("saved.json"), scrambled("scrambled.json"), loaded("loaded.json");
    const std::string file = read(dir / "mine.lv1");
    // Stops the test on a wrong size, because substr below throws if the file is shorter than 402
    // bytes.
    ASSERT_EQ(file.size(), 640u);
    const Board board = saved.board("currentBoard");
    // The file begins with the 400 cells of the board, one byte each.
    EXPECT_TRUE(std::equal(board.begin(), board.end(), file.begin()));
    EXPECT_EQ(file.substr(400 + 2, 7), "tesklar");
    // The cast matters where char is signed: the byte would then read as -1 and not equal 0xFF.
    EXPECT_EQ(static_cast<std::uint8_t>(file[609]), 0xFF);
    // Without a different board in between, the load could do nothing and the next check would
    // still pass.
    EXPECT_NE(scrambled.board("currentBoard"), board);
    EXPECT_EQ(loaded.board("currentBoard"), board);
    EXPECT_EQ(loaded.number("gamePhase"), kIdle);
}

TEST_F(SceneTest, AClickDuringANameEntryIsGoneWhenTheNameIsEntered) {
    play("stale_click.run");
    const State after("after.json");
    EXPECT_EQ(after.number("scrambleCount"), 10);
    EXPECT_EQ(after.number("gamePhase"), kIdle);
    // A complete file shows that the name entry did end in a save, so the checks above are not met
    // by an entry that was abandoned.
    EXPECT_EQ(read(dir / "mine.lv1").size(), 640u);
}

// Another resident program's handler, counting the calls it gets.
struct Resident {
    int calls = 0;
    static void call(void* self) { ++static_cast<Resident*>(self)->calls; }
    // The vector carries this object's address, so the object must stay alive and in place as long
    // as the vector may be called.
    platform::Vector vector() { return {&Resident::call, this}; }
};

TEST_F(SceneTest, EscTwiceEndsTheProgramAsItFoundThePc) {
    Resident tick, breakKey;
    // The handlers are installed through the setup callback, so that the game has vectors to take
    // over and later put back.
    play("quit.run", true, [&](platform::Pc& pc) {
        pc.setVector(platform::kTimerTickVector, tick.vector());
        pc.setVector(platform::kCtrlBreakVector, breakKey.vector());
        runner->host().ctrlBreak(40); // ignored while the game runs
    });
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0);
    const State armed("armed.json");
    EXPECT_TRUE(armed.flag("quitArmed"));
    EXPECT_EQ(armed.number("gamePhase"), kIdle);
    auto& pc = runner->pc();
    EXPECT_EQ(pc.videoMode(), platform::kTextMode);
    // Has to be checked before the retraces below, which let ticks reach the restored handler.
    EXPECT_EQ(tick.calls, 0) << "the game does not pass ticks on";
    EXPECT_EQ(breakKey.calls, 0);
    EXPECT_EQ(pc.getVector(platform::kTimerTickVector), tick.vector());
    EXPECT_EQ(pc.getVector(platform::kCtrlBreakVector), breakKey.vector());
    // Lets enough time pass on the PC for at least one timer tick.
    for (int i = 0; i < 10; ++i) pc.waitRetrace();
    EXPECT_GT(tick.calls, 0) << "the resident handler runs again";
}

TEST_F(SceneTest, RunnerCommandReportsHowTheRunEnded) {
    int status = 0;
    const std::string scripts = BLOCKSHIFT_SCENE_SCRIPTS;
    const std::string quit = runCommand("--dir . " + scripts + "/quit.run", status);
    EXPECT_EQ(status, 0);
    // Finding the text at position 0 makes this a test for a prefix; the refresh number after it
    // is left open.
    EXPECT_EQ(quit.rfind("exit 0 at refresh ", 0), 0u) << quit;

    std::FILE* f = std::fopen("short.run", "w");
    std::fputs("key k\nwait 100 # the idle phase\n", f);
    // Closing writes out the buffered text, which the command started next has to read.
    std::fclose(f);
    EXPECT_EQ(runCommand("short.run", status), "running at refresh 100\n");
    // The limit ends the run before the script's wait of 100 is over, and that still counts as
    // success.
    EXPECT_EQ(runCommand("--max-refreshes 30 short.run", status), "running at refresh 30\n");
    EXPECT_EQ(status, 0);

    f = std::fopen("bad.run", "w");
    std::fputs("key k\nwait 10\nkey f11\n", f);
    std::fclose(f);
    const std::string bad = runCommand("bad.run", status);
    // The third line names an unknown key. A script error is reported with its line and gives
    // status 2, unlike a run that is merely cut short.
    EXPECT_NE(bad.find("line 3"), std::string::npos) << bad;
    EXPECT_EQ(status, 2);
}

TEST_F(SceneTest, RunnerCommandNamesThePicturesItLacksAndRunsOn) {
    std::filesystem::create_directory("bare");
    // Copied under an upper-case name on purpose: the warning below does not list qtiles.vga, so
    // the file is found whatever its case.
    std::filesystem::copy_file("qtiles.vga", "bare/QTILES.VGA");
    std::FILE* f = std::fopen("short.run", "w");
    std::fputs("key k\nwait 100\n", f);
    std::fclose(f);
    int status = 0;
    EXPECT_EQ(runCommand("--dir bare short.run", status),
              "blockshift-run: warning: bare lacks qwins.vga, qlevel1.vga, qlevel2.vga, "
              "qlevel3.vga, qlevel4.vga; the game draws black in their place\n"
              "running at refresh 100\n");
    EXPECT_EQ(status, 0);
    // The comparison is exact, so a directory with all the pictures must give no warning at all.
    EXPECT_EQ(runCommand("--dir . short.run", status), "running at refresh 100\n");

    const std::string help = runCommand("--help", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(help.rfind("usage: blockshift-run ", 0), 0u) << help;
    for (const char* named : {"shift+", "f10", "backspace", "running at refresh R"})
        EXPECT_NE(help.find(named), std::string::npos) << named;
}

// The examples that load near.lv1 find it beside them, the same file the scenes write.
TEST_F(SceneTest, TheShippedSaveFileIsTheOneTheScenesWrite) {
    writeSave("near.lv1", nearBoard());
    // Compared byte for byte. A change to the save format, to level 1's target or to the rotation
    // makes this fail until the shipped file is written anew.
    const std::string shipped = read(std::filesystem::path(BLOCKSHIFT_SCENE_SCRIPTS) / "near.lv1");
    EXPECT_EQ(shipped, read("near.lv1"));
}

} // namespace
} // namespace blockshift::testing

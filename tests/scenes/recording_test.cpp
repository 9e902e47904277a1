// Recordings: the input a run was given, written as a run script while it runs, plays back to
// the same frames and the same state; cut off at any line it plays up to there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "game/program.hpp"
#include "script/keys.hpp"
#include "script/player.hpp"
#include "script/recorder.hpp"
#include "script/state_json.hpp"
#include "scene_fixture.hpp"

namespace blockshift::testing {
namespace {

// FNV-1a of a frame and its palette.
std::uint64_t digest(const FrameBuffer& frame, const platform::DacPalette& palette) {
    // Frame bytes go in before palette bytes, so a change of the palette alone gives another
    // digest even when every pixel index stays the same. The multiplication wraps modulo 2^64,
    // which unsigned arithmetic allows.
    std::uint64_t h = 14695981039346656037u;
    auto add = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211u; };
    for (auto b : frame) add(b);
    for (auto b : palette) add(b);
    return h;
}

// A headless host whose player presses keys, moves and clicks at random pumps, after ticks as
// well as after refreshes, and whose machine stalls now and then, so refreshes are skipped.
class RandomPlayerHost : public platform::HeadlessHost {
  public:
    RandomPlayerHost(const std::filesystem::path& dir, unsigned seed)
        : HeadlessHost(dir), rng_(seed) {}

    // The recording as flushed so far: each event must be in it within a second.
    const std::ostringstream* recording = nullptr;
    // Once set it stays set: record() looks at it only after the run, so a single late moment is
    // enough to fail the test.
    bool lateFlush = false;

    // The check for late events runs before this pump sends its own, so it judges only events of
    // earlier pumps. Whatever the base class sends goes straight to the sink and is not counted;
    // only the events of play() pass through the counter.
    void pump(platform::HostEvents& sink) override {
        HeadlessHost::pump(sink);
        checkFlushed();
        const std::size_t before = sent_;
        // Passes each event on unchanged and counts it in sent_, so play() needs no bookkeeping of
        // its own and pump() learns how many time stamps to add.
        struct Counting : platform::HostEvents {
            platform::HostEvents& to;
            std::size_t& sent;
            Counting(platform::HostEvents& t, std::size_t& n) : to(t), sent(n) {}
            void onKeyStroke(platform::KeyStroke k) override { ++sent, to.onKeyStroke(k); }
            void onShiftFlags(std::uint8_t f) override { ++sent, to.onShiftFlags(f); }
            void onMouseMoved(int x, int y) override { ++sent, to.onMouseMoved(x, y); }
            void onMouseButtons(std::uint8_t b) override { ++sent, to.onMouseButtons(b); }
            void onCtrlBreak() override { ++sent, to.onCtrlBreak(); }
            void onQuit() override { ++sent, to.onQuit(); }
        } counting(sink, sent_);
        play(counting);
        // One stamp for each event just sent, so sentAt_ and sent_ keep the same length. The
        // stamps are in order of time, which the scan in checkFlushed() relies on.
        for (std::size_t i = before; i < sent_; ++i) sentAt_.push_back(now());
    }

  private:
    // Compares numbers, not contents: the event lines in the recording against the events that are
    // at least a second old. Each check copies and scans the whole recording, so it runs only at
    // every 16th pump.
    void checkFlushed() {
        if (!recording || pumps_ % 16 != 0) return;
        std::istringstream in(recording->str());
        std::size_t flushed = 0;
        // A line that is no wait, skip or comment counts as one event. A new kind of line that
        // records no event must be left out here too, or it would hide a late one.
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("wait") && !line.starts_with("skip") && !line.starts_with("#"))
                ++flushed;
        // With events sent at 0.2, 0.5 and 1.4 s and the clock at 1.5 s, due becomes 2: the second
        // is exactly one second old and counts, the third may still be unwritten.
        std::size_t due = 0;
        while (due < sentAt_.size() && sentAt_[due] + 1'000'000'000 <= now()) ++due;
        if (flushed < due) lateFlush = true;
    }

    void play(platform::HostEvents& sink) {
        // This key comes in addition to whatever the switch below picks on the first pump. The
        // count rises on every pump, so it is sent just once.
        if (pumps_++ == 0) sink.onKeyStroke({0x32, 'm'}); // the mouse
        static constexpr platform::KeyStroke kKeys[] = {
            {0x48, 0},   {0x50, 0},   {0x4B, 0},   {0x4D, 0},   {0x39, ' '},  {0x19, 'p'},
            {0x14, 't'}, {0x4E, '+'}, {0x0C, '-'}, {0x20, 'd'}, {0x01, 0x1B}, {0x1C, 0x0D},
            {0x3C, 0},   {0x1E, 'A'}, {0x3B, 0},   {0x02, '1'},
        };
        // Seven of the 24 values do something and the other 17 leave the pump without input. The
        // same generator picks the case and its values, so one more draw anywhere changes all
        // later input of a seed.
        switch (rng_() % 24) {
        case 0:
            sink.onKeyStroke(kKeys[rng_() % std::size(kKeys)]);
            break;
        case 1:
            sink.onShiftFlags(static_cast<std::uint8_t>(rng_() % 2 ? 0x02 : 0));
            break;
        case 2:
        case 3:
            // x runs from -10 to 329 and y from -10 to 209, so positions off the picture's edges
            // come up too. The cast comes before the subtraction: a remainder of 3 gives -7, where
            // unsigned arithmetic would wrap to a huge number.
            sink.onMouseMoved(static_cast<int>(rng_() % 340) - 10,
                              static_cast<int>(rng_() % 220) - 10);
            break;
        case 4:
            sink.onMouseButtons(static_cast<std::uint8_t>(rng_() % 8));
            break;
        case 5:
            // About one pump in 192 stalls (1 in 24, then 1 in 8). Moving the clock on without an
            // event is what puts skip lines into the recording.
            if (rng_() % 8 == 0) advance(rng_() % 400'000'000); // up to 0.4 s
            break;
        case 6:
            if (rng_() % 50 == 0) sink.onCtrlBreak();
            break;
        default:
            break;
        }
    }

    std::mt19937 rng_;
    std::uint64_t pumps_ = 0;
    std::size_t sent_ = 0;
    std::vector<std::uint64_t> sentAt_; // when each event was sent, in host nanoseconds
};

// What a recorded run and its replay are compared by. The frames stand in order of presentation,
// so a replay that is cut short can be checked against the start of the list.
struct Trace {
    std::vector<std::uint64_t> frames; // a digest of every present
    std::string state;                 // the state JSON at the end
    std::uint64_t refreshes = 0;
};

TEST(RecordingScript, TicksCountFromTheRefreshTheWaitsReach) {
    std::istringstream in("wait 5\nwait 1 tick\nkey a\nwait 2 ticks\nmove 1 2\nwait 1\nkey 0x1e41\n"
                          "skip 3\nwait 1 tick\nskip 2\nshift lshift+ctrl\nbuttons left+right\n"
                          "break\nquit\n");
    run::Script s;
    std::string error;
    ASSERT_TRUE(run::parseScript(in, s, error)) << error;
    ASSERT_EQ(s.actions.size(), 7u);
    // Refresh and tick of each action. "wait 5" and "wait 1 tick" put the first key at 5, 1; two
    // more ticks put the move at 5, 3; "wait 1" goes to refresh 6 and starts the ticks again at 0.
    // The skips move neither number.
    const std::pair<std::uint64_t, std::uint64_t> at[] = {{5, 1}, {5, 3}, {6, 0}, {6, 1},
                                                          {6, 1}, {6, 1}, {6, 1}};
    for (std::size_t i = 0; i < s.actions.size(); ++i) {
        EXPECT_EQ(s.actions[i].refresh, at[i].first) << i;
        EXPECT_EQ(s.actions[i].tick, at[i].second) << i;
    }
    // The word 0x1e41 holds the scan code in its high byte, 0x1E, and the character in its low
    // byte, 0x41, which is 'A'.
    EXPECT_EQ(s.actions[2].key.stroke, (platform::KeyStroke{0x1E, 'A'}));
    EXPECT_EQ(s.actions[2].key.held, 0) << "a keystroke word holds no Shift of its own";
    EXPECT_EQ(s.actions[3].shift, 0x06);
    EXPECT_EQ(s.actions[4].button, 3);
    EXPECT_EQ(s.actions[5].kind, run::ActionKind::Break);
    EXPECT_EQ(s.actions[6].kind, run::ActionKind::Quit);
    // The skips of 3 and 2 have only a tick wait between them, so both belong to refresh 6 and add
    // up to 5.
    EXPECT_EQ(s.skips, (std::map<std::uint64_t, std::uint64_t>{{6, 5}}));
    EXPECT_EQ(s.endRefresh, 6u);
    EXPECT_EQ(s.endTick, 1u);
}

TEST(RecordingScript, EveryKeystrokeAndShiftStateHasANameThatGivesItBack) {
    // Several strokes share a scan code, such as 'a' and 'A', so a name has to carry the character
    // as well. The last two are the extreme values.
    const platform::KeyStroke strokes[] = {
        {0x1E, 'a'}, {0x1E, 'A'},  {0x0B, '0'}, {0x02, '!'}, {0x39, ' '}, {0x3F, 0},
        {0x55, 0},   {0x23, 0x08}, {0x48, '8'}, {0x4E, '+'}, {0x00, 0},   {0xFF, 0xFF},
    };
    for (const auto& stroke : strokes) {
        const auto k = run::keyByName(run::keyName(stroke));
        ASSERT_TRUE(k) << run::keyName(stroke);
        EXPECT_EQ(k->stroke, stroke) << run::keyName(stroke);
        EXPECT_EQ(k->held, 0) << run::keyName(stroke);
    }
    // The counter is wider than the flags byte: a std::uint8_t would wrap from 255 to 0 and the
    // loop would not end.
    for (unsigned flags = 0; flags < 256; ++flags)
        EXPECT_EQ(run::shiftFlagsByName(run::shiftFlagsName(static_cast<std::uint8_t>(flags))),
                  flags);
}

using RecordingTest = SceneTest;

// Runs the program on a random player, recording; returns the recording.
std::string record(const std::filesystem::path& dir, unsigned seed, std::uint64_t refreshes,
                   Trace& trace) {
    RandomPlayerHost host(dir, seed);
    platform::Pc pc(host);
    std::ostringstream script;
    run::Recorder recorder(script, "test recording");
    // The journal, the flush check and the frame callback are all in place before the program
    // starts, so input and frames are caught from the first pump on.
    pc.useJournal(&recorder);
    host.recording = &script;
    host.onPresent([&trace](std::uint64_t, const FrameBuffer& frame,
                            const platform::DacPalette& palette,
                            bool) { trace.frames.push_back(digest(frame, palette)); });
    host.refreshLimit(refreshes);
    auto game = std::make_unique<Game>(pc);
    // A HostStop leaves the program as an exception; it is caught so that the recording is still
    // finished and the state still written, just as after a normal return.
    try {
        game::programEntry(*game);
    } catch (const platform::HostStop&) {
    }
    // Hands over the point the run reached, which may lie after the last event. The replay must
    // arrive at the same refresh count, so that closing stretch matters too.
    recorder.finish({pc.refreshes(), pc.ticks()});
    std::ostringstream state;
    run::writeStateJson(state, *game, pc.refreshes());
    trace.state = state.str();
    trace.refreshes = pc.refreshes();
    EXPECT_FALSE(recorder.failed());
    EXPECT_FALSE(host.lateFlush) << "an event was not in the file a second after it came";
    return script.str();
}

Trace replay(const std::filesystem::path& dir, const std::string& recording) {
    std::istringstream in(recording);
    run::Script script;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a Trace.
    EXPECT_TRUE(run::parseScript(in, script, error)) << error;
    run::Runner runner(run::RunOptions{dir, true, 1'000'000});
    Trace trace;
    runner.host().onPresent([&trace](std::uint64_t, const FrameBuffer& frame,
                                     const platform::DacPalette& palette,
                                     bool) { trace.frames.push_back(digest(frame, palette)); });
    runner.schedule(script);
    runner.run();
    std::ostringstream state;
    run::writeStateJson(state, runner.game(), runner.pc().refreshes());
    trace.state = state.str();
    trace.refreshes = runner.pc().refreshes();
    return trace;
}

TEST_F(RecordingTest, RandomInputWithStallsReplaysFrameForFrame) {
    for (unsigned seed : {1u, 2u}) {
        Trace recorded;
        const std::string recording = record(dir, seed, 2500, recorded);
        // These two make sure that the seed produced the hard cases. Without them a recording with
        // no tick waits or no stalls would pass and show nothing about either.
        ASSERT_NE(recording.find("wait 1 tick"), std::string::npos) << "input after a tick";
        ASSERT_NE(recording.find("skip "), std::string::npos) << "a stall";
        const Trace replayed = replay(dir, recording);
        EXPECT_EQ(replayed.refreshes, recorded.refreshes) << seed;
        EXPECT_EQ(replayed.state, recorded.state) << seed;
        // Compared inside EXPECT_TRUE, so a failure prints the recording that caused it instead of
        // two long lists of digests.
        EXPECT_TRUE(replayed.frames == recorded.frames) << seed << "\n" << recording;
    }
}

TEST_F(RecordingTest, WatchingIgnoresThePlayerButForEscTwice) {
    std::istringstream in("key m\nwait 300\n");
    run::Script script;
    std::string error;
    ASSERT_TRUE(run::parseScript(in, script, error)) << error;
    platform::HeadlessHost host(dir);
    constexpr platform::KeyStroke kEsc{0x01, 0x1B};
    host.key(0, {0x25, 'k'});
    host.mouseMove(80, 10, 10);
    host.mouseButtons(81, 1);
    // The 'a' at 101 parts this Esc from the one at 102, and the 'b' at 150 parts that one from
    // the Esc at 200. Only 200 and 201 follow each other directly, so the run stops at 201, well
    // before the script's 300.
    host.key(100, kEsc);
    host.key(101, {0x1E, 'a'});
    host.key(102, kEsc);
    host.key(150, {0x30, 'b'}); // so no two Esc in a row yet
    host.key(200, kEsc);
    host.key(201, kEsc);
    platform::Pc pc(host);
    run::Player player(script, run::Player::HostInput::watch, false);
    pc.useJournal(&player);
    auto game = std::make_unique<Game>(pc);
    EXPECT_THROW(game::programEntry(*game), platform::HostStop);
    EXPECT_EQ(pc.refreshes(), 201u);
    EXPECT_EQ(game->pointer.inputMode, 0xFF) << "the recording's m, not the player's k";
    std::uint16_t x = 0, y = 0, buttons = 0;
    // The player's move to 10, 10 and the button pressed at 81 must not show here.
    pc.mouseState(x, y, buttons);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(buttons, 0);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(RecordingTest, CutOffAtAnyLineItPlaysUpToThere) {
    Trace recorded;
    const auto lines = linesOf(record(dir, 4, 1000, recorded));
    ASSERT_GT(lines.size(), 60u);
    // The step is rounded up past a fifteenth, which gives at most 15 replays: 61 lines make a
    // step of 5 and 13 cuts, from 0 to 60. Cut 0 plays an empty script.
    for (std::size_t cut = 0; cut < lines.size(); cut += lines.size() / 15 + 1) {
        std::string prefix;
        for (std::size_t i = 0; i < cut; ++i) prefix += lines[i] + "\n";
        std::istringstream in(prefix);
        run::Script script;
        std::string error;
        ASSERT_TRUE(run::parseScript(in, script, error)) << cut << ": " << error;
        const Trace replayed = replay(dir, prefix);
        EXPECT_EQ(replayed.refreshes, script.endRefresh) << "cut after line " << cut;
        // Must stop the test here: std::equal below takes no end for the recorded frames and would
        // read past them if the replay had more.
        ASSERT_LE(replayed.frames.size(), recorded.frames.size());
        EXPECT_TRUE(
            std::equal(replayed.frames.begin(), replayed.frames.end(), recorded.frames.begin()))
            << "cut after line " << cut;
    }
}

TEST_F(RecordingTest, ADamagedLineFailsWithItsNumber) {
    Trace recorded;
    auto lines = linesOf(record(dir, 5, 600, recorded));
    ASSERT_GT(lines.size(), 30u);
    const std::pair<std::size_t, const char*> damages[] = {
        {10, "wait 3 tocks"},
        {20, "key 0x1e4"},
        {25, "shift lshift+meta"},
        {29, "skip -1"},
    };
    for (const auto& [at, damage] : damages) {
        // A fresh copy each time, so the file holds one damaged line and the reported number can
        // only be that one.
        auto bad = lines;
        bad[at] = damage;
        std::ofstream out("bad.run");
        for (const auto& line : bad) out << line << "\n";
        // The runner is another process and reads the file from disk, so the buffered lines must
        // be written out before it starts.
        out.close();
        int status = 0;
        const std::string output = runCommand("bad.run", status);
        EXPECT_EQ(status, 2) << damage;
        EXPECT_NE(output.find("line " + std::to_string(at + 1) + ":"), std::string::npos)
            << damage << ": " << output;
    }
}

} // namespace
} // namespace blockshift::testing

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
#include "run/keys.hpp"
#include "run/recorder.hpp"
#include "run/state_json.hpp"
#include "scene_fixture.hpp"

namespace blockshift::testing {
namespace {

// FNV-1a of a frame and its palette.
std::uint64_t digest(const FrameBuffer& frame, const platform::DacPalette& palette) {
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

    void pump(platform::HostEvents& sink) override {
        HeadlessHost::pump(sink);
        if (pumps_++ == 0) sink.onKeyStroke({0x32, 'm'}); // the mouse
        static constexpr platform::KeyStroke kKeys[] = {
            {0x48, 0},   {0x50, 0},   {0x4B, 0},   {0x4D, 0},   {0x39, ' '},  {0x19, 'p'},
            {0x14, 't'}, {0x4E, '+'}, {0x0C, '-'}, {0x20, 'd'}, {0x01, 0x1B}, {0x1C, 0x0D},
            {0x3C, 0},   {0x1E, 'A'}, {0x3B, 0},   {0x02, '1'},
        };
        switch (rng_() % 24) {
        case 0:
            sink.onKeyStroke(kKeys[rng_() % std::size(kKeys)]);
            break;
        case 1:
            sink.onShiftFlags(static_cast<std::uint8_t>(rng_() % 2 ? 0x02 : 0));
            break;
        case 2:
        case 3:
            sink.onMouseMoved(static_cast<int>(rng_() % 340) - 10,
                              static_cast<int>(rng_() % 220) - 10);
            break;
        case 4:
            sink.onMouseButtons(static_cast<std::uint8_t>(rng_() % 8));
            break;
        case 5:
            if (rng_() % 8 == 0) advance(rng_() % 400'000'000); // up to 0.4 s
            break;
        case 6:
            if (rng_() % 50 == 0) sink.onCtrlBreak();
            break;
        default:
            break;
        }
    }

  private:
    std::mt19937 rng_;
    std::uint64_t pumps_ = 0;
};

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
    const std::pair<std::uint64_t, std::uint64_t> at[] = {{5, 1}, {5, 3}, {6, 0}, {6, 1},
                                                          {6, 1}, {6, 1}, {6, 1}};
    for (std::size_t i = 0; i < s.actions.size(); ++i) {
        EXPECT_EQ(s.actions[i].refresh, at[i].first) << i;
        EXPECT_EQ(s.actions[i].tick, at[i].second) << i;
    }
    EXPECT_EQ(s.actions[2].key.stroke, (platform::KeyStroke{0x1E, 'A'}));
    EXPECT_EQ(s.actions[2].key.held, 0) << "a keystroke word holds no Shift of its own";
    EXPECT_EQ(s.actions[3].shift, 0x06);
    EXPECT_EQ(s.actions[4].button, 3);
    EXPECT_EQ(s.actions[5].kind, run::ActionKind::Break);
    EXPECT_EQ(s.actions[6].kind, run::ActionKind::Quit);
    EXPECT_EQ(s.skips, (std::map<std::uint64_t, std::uint64_t>{{6, 5}}));
    EXPECT_EQ(s.endRefresh, 6u);
    EXPECT_EQ(s.endTick, 1u);
}

TEST(RecordingScript, EveryKeystrokeAndShiftStateHasANameThatGivesItBack) {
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
    pc.useJournal(&recorder);
    host.onPresent([&trace](std::uint64_t, const FrameBuffer& frame,
                            const platform::DacPalette& palette,
                            bool) { trace.frames.push_back(digest(frame, palette)); });
    host.refreshLimit(refreshes);
    auto game = std::make_unique<Game>(pc);
    try {
        game::programEntry(*game);
    } catch (const platform::HostStop&) {
    }
    recorder.finish({pc.refreshes(), pc.ticks()});
    std::ostringstream state;
    run::writeStateJson(state, *game, pc.refreshes());
    trace.state = state.str();
    trace.refreshes = pc.refreshes();
    EXPECT_FALSE(recorder.failed());
    return script.str();
}

Trace replay(const std::filesystem::path& dir, const std::string& recording) {
    std::istringstream in(recording);
    run::Script script;
    std::string error;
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
    for (unsigned seed : {1u, 2u, 3u}) {
        Trace recorded;
        const std::string recording = record(dir, seed, 3000, recorded);
        ASSERT_NE(recording.find("wait 1 tick"), std::string::npos) << "input after a tick";
        ASSERT_NE(recording.find("skip "), std::string::npos) << "a stall";
        const Trace replayed = replay(dir, recording);
        EXPECT_EQ(replayed.refreshes, recorded.refreshes) << seed;
        EXPECT_EQ(replayed.state, recorded.state) << seed;
        EXPECT_TRUE(replayed.frames == recorded.frames) << seed << "\n" << recording;
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(RecordingTest, CutOffAtAnyLineItPlaysUpToThere) {
    Trace recorded;
    const auto lines = linesOf(record(dir, 4, 1200, recorded));
    ASSERT_GT(lines.size(), 60u);
    for (std::size_t cut = 0; cut < lines.size(); cut += lines.size() / 23 + 1) {
        std::string prefix;
        for (std::size_t i = 0; i < cut; ++i) prefix += lines[i] + "\n";
        std::istringstream in(prefix);
        run::Script script;
        std::string error;
        ASSERT_TRUE(run::parseScript(in, script, error)) << cut << ": " << error;
        const Trace replayed = replay(dir, prefix);
        EXPECT_EQ(replayed.refreshes, script.endRefresh) << "cut after line " << cut;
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
        auto bad = lines;
        bad[at] = damage;
        std::ofstream out("bad.run");
        for (const auto& line : bad) out << line << "\n";
        out.close();
        const std::string command =
            std::string(BLOCKSHIFT_RUN) + " bad.run > out.txt 2>&1; echo $? > status.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(read("status.txt"), "2\n") << damage;
        EXPECT_NE(read("out.txt").find("line " + std::to_string(at + 1) + ":"), std::string::npos)
            << damage << ": " << read("out.txt");
    }
}

} // namespace
} // namespace blockshift::testing

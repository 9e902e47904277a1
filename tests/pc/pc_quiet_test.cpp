// Quiet spells: a host that wakes on input sleeps through refreshes while the picture stays as
// it is, and the game's timeline stays what it would have been.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "clock_host.hpp"
#include "pc/journal.hpp"
#include "pc/pc.hpp"
#include "pc/schedule.hpp"
#include "temp_dir.hpp"

namespace blockshift::platform {
namespace {

using testing::ClockHost;

constexpr std::uint64_t kSecond = 1'000'000'000;

// Records the keys each pump gave and the skipped slots; replays them in place of the host.
class KeyJournal : public Journal {
  public:
    bool replaying = false;
    using Point = std::pair<std::uint64_t, std::uint64_t>; // refreshes, ticks: one pump each
    std::multimap<Point, KeyStroke> keys;
    std::set<std::uint64_t> skips; // by refresh count

    void pump(JournalPoint at, Host& host, HostEvents& pc) override {
        const Point n{at.refreshes, at.ticks};
        EXPECT_TRUE(points_.insert(n).second) << "two pumps at " << at.refreshes << "/" << at.ticks;
        if (replaying) {
            auto [first, last] = keys.equal_range(n);
            for (auto it = first; it != last; ++it) pc.onKeyStroke(it->second);
            return;
        }
        Tee tee{*this, pc, n};
        host.pump(tee);
    }
    bool skip(JournalPoint at, bool successorDue) override {
        if (replaying) return skips.count(at.refreshes) != 0;
        if (successorDue) skips.insert(at.refreshes);
        return successorDue;
    }
    bool givesInput() const override { return replaying; }

  private:
    struct Tee : HostEvents {
        KeyJournal& j;
        HostEvents& pc;
        Point n;
        Tee(KeyJournal& j, HostEvents& pc, Point n) : j(j), pc(pc), n(n) {}
        void onKeyStroke(KeyStroke k) override {
            j.keys.emplace(n, k);
            pc.onKeyStroke(k);
        }
        void onShiftFlags(std::uint8_t f) override { pc.onShiftFlags(f); }
        void onMouseMoved(int x, int y) override { pc.onMouseMoved(x, y); }
        void onMouseButtons(std::uint8_t b) override { pc.onMouseButtons(b); }
        void onCtrlBreak() override { pc.onCtrlBreak(); }
        void onQuit() override { pc.onQuit(); }
    };
    std::set<Point> points_;
};

// A small program on the PC: a screen that waits for a key, redrawn only on a key, and a
// countdown that the tick handler keeps and that changes the screen by itself when it runs
// out, as an hourglass does with its clock off. Ends at refresh `end`.
struct Program {
    struct Ticks {
        Pc* pc;
        std::string* log;
        int countdown = 0;
    };
    std::string log; // what the program saw, where

    void run(Pc& pc, std::uint64_t end, int countdownTicks) {
        Ticks t{&pc, &log, countdownTicks};
        pc.setVector(kTimerTickVector, {[](void* c) {
                                            auto& t = *static_cast<Ticks*>(c);
                                            if (t.countdown > 0) --t.countdown;
                                            if (t.pc->keyAvailable())
                                                *t.log += "k@t" + std::to_string(t.pc->ticks());
                                        },
                                        &t});
        pc.setVideoMode(kGraphicsMode);
        bool drawn = false;
        while (pc.refreshes() < end) {
            if (pc.keyAvailable()) {
                const KeyStroke k = pc.readKey();
                log += " key " + std::to_string(k.ch) + " @" + std::to_string(pc.refreshes()) +
                       "/" + std::to_string(pc.ticks());
                pc.frameBuffer()[k.ch] ^= 1;
            }
            if (t.countdown == 0 && !drawn) {
                drawn = true;
                pc.frameBuffer()[1000] = 9;
                log += " drawn @" + std::to_string(pc.refreshes());
            }
            // Waits of both kinds, as the game's loops have them.
            if (pc.refreshes() % 3 == 0)
                pc.idle();
            else
                pc.waitRetrace();
        }
        pc.setVector(kTimerTickVector, {});
    }
};

struct Outcome {
    std::string log;
    std::map<std::uint64_t, std::uint64_t> presentTimes; // refresh shown: when
    std::vector<std::uint64_t> wakeTimes;
    KeyJournal journal;
};

const std::uint64_t kKeyTimes[] = {3 * kSecond + 1'000'000, 3 * kSecond + 1'500'000,
                                   5 * kSecond + 20'000'000};

Outcome runOn(bool wakes, std::uint64_t end, int countdownTicks) {
    testing::TempDir dir;
    ClockHost host(dir.path());
    host.wakes = wakes;
    std::uint8_t ch = 'a';
    for (const std::uint64_t t : kKeyTimes)
        host.inputAt(t, [c = ch++](HostEvents& e) { e.onKeyStroke({0x1E, c}); });
    Outcome r;
    // Looking at every picture, as a host that shows it does.
    Pc pc(host);
    host.onPresent([&](std::uint64_t, const FrameBuffer&, const DacPalette&, bool) {
        r.presentTimes.emplace(pc.refreshes(), host.now());
    });
    pc.useJournal(&r.journal);
    Program p;
    p.run(pc, end, countdownTicks);
    r.log = p.log;
    r.wakeTimes = host.wakeTimes;
    if (wakes) {
        // The second key comes while the first waits for its pump: nothing to wake.
        for (const std::uint64_t t : {kKeyTimes[0], kKeyTimes[2]})
            EXPECT_TRUE(std::count(host.wakeTimes.begin(), host.wakeTimes.end(), t))
                << "the key at " << t << " ns woke the host at once";
    }
    return r;
}

std::string replay(const KeyJournal& recorded, std::uint64_t end, int countdownTicks) {
    testing::TempDir dir;
    HeadlessHost host(dir.path());
    KeyJournal j;
    j.keys = recorded.keys;
    j.skips = recorded.skips;
    j.replaying = true;
    Pc pc(host);
    pc.useJournal(&j);
    Program p;
    p.run(pc, end, countdownTicks);
    return p.log;
}

// 8 s of a still screen with three keys, and a change without input at 7 s (127 ticks).
TEST(PcQuiet, AStillPictureSleepsThroughRefreshesAndTheTimelineReplaysExactly) {
    const std::uint64_t end = 8 * 70;
    const int countdown = 127;
    const Outcome plain = runOn(false, end, countdown);
    const Outcome quiet = runOn(true, end, countdown);
    EXPECT_NE(quiet.log.find("drawn"), std::string::npos);
    EXPECT_TRUE(quiet.journal.skips.empty()) << "a refresh slept through is no stall";
    EXPECT_EQ(replay(quiet.journal, end, countdown), quiet.log);
    EXPECT_EQ(replay(plain.journal, end, countdown), plain.log);
    // Each key reaches the tick after it: the countdown and keys land at the same ticks.
    EXPECT_EQ(quiet.log, plain.log);
    // A still second costs at most ten wake-ups instead of 88; the spell begins 1.28 s after
    // the start and ends with the first key.
    auto wakeUps = [](const Outcome& r, std::uint64_t from, std::uint64_t to) {
        return std::count_if(r.wakeTimes.begin(), r.wakeTimes.end(),
                             [&](std::uint64_t t) { return t >= from && t < to; });
    };
    EXPECT_LE(wakeUps(quiet, 3 * kSecond / 2, 3 * kSecond), 15);
    EXPECT_GE(wakeUps(plain, 3 * kSecond / 2, 3 * kSecond), 130);
    // What the program drew by itself at refresh 489 would have been shown at the next one's
    // time, and comes less than 100 ms after it; a refresh that can show nothing new may come
    // a refresh later than that. In a catch-up only the last refresh is shown.
    EXPECT_EQ(plain.presentTimes.size(), end);
    const auto shown = quiet.presentTimes.lower_bound(490);
    ASSERT_NE(shown, quiet.presentTimes.end());
    EXPECT_LT(shown->second - kRefreshSchedule.dueAt(490), 100'000'000u);
    for (const auto& [refresh, when] : quiet.presentTimes) {
        ASSERT_GE(when, kRefreshSchedule.dueAt(refresh));
        ASSERT_LT(when - kRefreshSchedule.dueAt(refresh), 115'000'000u) << "refresh " << refresh;
    }
}

// A clock that changes the picture every 18 ticks (988.6 ms) never makes a quiet spell: every
// refresh is shown at its time, and only ticks wait for the refresh after them.
TEST(PcQuiet, ARunningClockKeepsEveryRefreshOnTime) {
    testing::TempDir dir;
    ClockHost host(dir.path());
    host.wakes = true;
    std::vector<std::uint64_t> late;
    host.onPresent([&](std::uint64_t refresh, const FrameBuffer&, const DacPalette&, bool) {
        late.push_back(host.now() - kRefreshSchedule.dueAt(refresh));
    });
    Pc pc(host);
    pc.setVideoMode(kGraphicsMode);
    while (pc.refreshes() < 700) {
        pc.frameBuffer()[0] = static_cast<std::uint8_t>(pc.ticks() / 18);
        pc.waitRetrace();
    }
    EXPECT_EQ(std::count(late.begin(), late.end(), 0u), 700);
    EXPECT_EQ(host.wakeTimes.size(), 700u) << "one wake-up a refresh, none for the ticks";
}

} // namespace
} // namespace blockshift::platform

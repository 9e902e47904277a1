// Ticks, refreshes and the yield points of the PC model.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "pc/schedule.hpp"
#include "clock_host.hpp"
#include "platform_fixture.hpp"

namespace blockshift::platform {
namespace {

using testing::CallCounter;
using testing::ClockHost;
using testing::PcTest;

// Ticks in k refreshes: k * (1193182 / 65536 Hz) / (25175000 / (800 * 449) Hz).
std::uint64_t ticksInRefreshes(std::uint64_t k) {
    return k * (1193182ull * 800 * 449) / (65536ull * 25175000);
}

TEST_F(PcTest, TicksAfterEveryRefreshAreWhatTheTwoRatesGive) {
    CallCounter handler;
    pc.setVector(kTimerTickVector, handler.vector());
    for (std::uint64_t k = 1; k <= 60000; ++k) { // 14 minutes of play
        pc.waitRetrace();
        ASSERT_EQ(pc.refreshes(), k);
        ASSERT_EQ(pc.ticks(), ticksInRefreshes(k)) << "after refresh " << k;
        ASSERT_EQ(host.now(), kRefreshSchedule.dueAt(k));
    }
    EXPECT_EQ(static_cast<std::uint64_t>(handler.calls), pc.ticks());
}

TEST_F(PcTest, TickHandlerRunsOnlyAtYieldPoints) {
    CallCounter handler;
    pc.setVector(kTimerTickVector, handler.vector());
    host.advance(1'000'000'000); // a second of work without a yield point
    std::uint16_t x, y, b;
    pc.keyAvailable();
    pc.readKey();
    pc.shiftFlags();
    pc.mouseState(x, y, b);
    pc.out(kDacWriteIndex, 0);
    pc.frameBuffer()[0] = 1;
    pc.waitDisplay();
    EXPECT_EQ(handler.calls, 0);
    // 1 s holds 18 ticks of 54.9 ms: each yield step delivers one, in order; the refreshes
    // missed meanwhile are gone but the latest, which comes after the last tick.
    for (int n = 1; n <= 18; ++n) {
        pc.idle();
        ASSERT_EQ(handler.calls, n);
        ASSERT_EQ(pc.refreshes(), 0u);
    }
    pc.idle();
    EXPECT_EQ(pc.refreshes(), 1u);
    EXPECT_EQ(host.now(), 1'000'000'000u);
}

TEST_F(PcTest, IdleReturnsAtEachTickAndRefreshInTurn) {
    std::set<std::uint64_t> due;
    for (std::uint64_t k = 1; k <= 10; ++k) due.insert(kTickSchedule.dueAt(k));
    for (std::uint64_t k = 1; k <= 40; ++k) due.insert(kRefreshSchedule.dueAt(k));
    for (auto it = due.begin(); it != due.end() && *it <= kTickSchedule.dueAt(10); ++it) {
        pc.idle();
        ASSERT_EQ(host.now(), *it);
    }
    EXPECT_EQ(pc.ticks(), 10u);
}

// Input that comes between two due items is in the PC when the next of them runs, a tick as
// much as a refresh, and never before the first of them that is due after it came: the tick
// handler takes the keyboard's keys, so a key that missed its tick would wait a whole tick
// (55 ms) more, and one handed over at a tick before it came would be read a tick early. A host
// that wakes on input sleeps through a tick to the refresh after it: it keeps what came after
// the tick for the refresh's pump.
TEST(PcInput, WhatComesBeforeATickOrARefreshIsInThePcWhenItRuns) {
    struct Kind {
        const char* name;
        ClockHost::Input input;
        bool (*inPc)(Pc&);
    };
    const Kind kinds[] = {
        {"key", [](HostEvents& e) { e.onKeyStroke({0x1E, 'a'}); },
         [](Pc& pc) { return pc.keyAvailable(); }},
        {"move", [](HostEvents& e) { e.onMouseMoved(200, 50); },
         [](Pc& pc) {
             std::uint16_t x, y, b;
             pc.mouseState(x, y, b);
             return x == 200;
         }},
        {"button", [](HostEvents& e) { e.onMouseButtons(1); },
         [](Pc& pc) {
             std::uint16_t x, y, b;
             pc.mouseState(x, y, b);
             return b == 1;
         }},
    };
    // Refreshes come at 14.27 ms intervals (42.81, 57.07 ms), the first tick at 54.93 ms:
    // arrivals on both sides of the tick, and of the refreshes around it.
    const std::uint64_t arrivals[] = {5'000'000,  42'000'000, 43'000'000, 50'000'000,
                                      54'925'000, 54'935'000, 55'500'000, 57'000'000,
                                      57'200'000};
    for (const bool wakes : {false, true})
        for (const Kind& kind : kinds)
            for (const std::uint64_t arrival : arrivals) {
                SCOPED_TRACE(::testing::Message() << kind.name << " at " << arrival << " ns"
                                                  << (wakes ? ", host wakes on input" : ""));
                testing::TempDir dir;
                ClockHost host(dir.path());
                host.wakes = wakes;
                host.inputAt(arrival, kind.input);
                Pc pc(host);
                // Whether the input was in the PC as each tick and refresh ran, in their order.
                struct Seen {
                    Pc* pc;
                    const Kind* kind;
                    std::vector<std::pair<std::uint64_t, bool>> items; // due time, in the PC
                } seen{&pc, &kind, {}};
                pc.setVector(kTimerTickVector,
                             {[](void* c) {
                                  auto& s = *static_cast<Seen*>(c);
                                  s.items.emplace_back(kTickSchedule.dueAt(s.pc->ticks()),
                                                       s.kind->inPc(*s.pc));
                              },
                              &seen});
                host.onPresent([&](std::uint64_t refresh, const FrameBuffer&, const DacPalette&,
                                   bool) {
                    seen.items.emplace_back(kRefreshSchedule.dueAt(refresh), kind.inPc(pc));
                });
                while (pc.refreshes() < 6) pc.idle();
                ASSERT_EQ(seen.items.size(), 7u); // six refreshes and a tick
                for (const auto& [due, in] : seen.items)
                    EXPECT_EQ(in, due >= arrival) << "the item due at " << due << " ns";
            }
}

// The controls card (or a hidden page) holds the PC still for five seconds from 100 ms on: no
// tick, no refresh and no input for the game meanwhile, and afterwards every item comes as long
// after the spell's start as it would have come after 100 ms without it.
TEST(PcFreeze, AFrozenSpellStopsTimeAndInputAndTheTimelineGoesOnAsIfNoTimeHadPassed) {
    constexpr std::uint64_t kStart = 100'000'000, kSpell = 5'000'000'000;
    for (const bool wakes : {false, true}) {
        SCOPED_TRACE(wakes ? "host wakes on input" : "host sleeps to each item");
        testing::TempDir dir;
        ClockHost host(dir.path());
        host.wakes = wakes;
        host.inputAt(kStart, [](HostEvents& e) { e.onFreeze(true); });
        host.inputAt(kStart + 1'000'000'000, [](HostEvents& e) {
            e.onKeyStroke({0x1E, 'a'});
            e.onMouseButtons(1);
        });
        host.inputAt(kStart + kSpell, [](HostEvents& e) { e.onFreeze(false); });
        Pc pc(host);
        std::vector<std::uint64_t> ticksAt; // host time of each tick
        struct Seen {
            ClockHost* host;
            std::vector<std::uint64_t>* at;
        } seen{&host, &ticksAt};
        pc.setVector(kTimerTickVector,
                     {[](void* c) {
                          auto& s = *static_cast<Seen*>(c);
                          s.at->push_back(s.host->now());
                      },
                      &seen});
        // Host time of each present, and the ticks that had run by then.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> presents;
        host.onPresent([&](std::uint64_t, const FrameBuffer&, const DacPalette&, bool) {
            presents.emplace_back(host.now(), pc.ticks());
        });
        while (pc.refreshes() < 140) pc.idle(); // two seconds of the game's time
        EXPECT_FALSE(pc.frozen());
        // The spell starts and ends at a pump: within a refresh of where its input came.
        for (const std::uint64_t t : ticksAt)
            EXPECT_TRUE(t < kStart + 15'000'000 || t >= kStart + kSpell) << t << " ns";
        // Before a still picture makes a quiet spell (90 refreshes), whose wake-ups come later:
        // refreshes one period apart but for one gap of the spell's length, and at each the
        // ticks of its place on the game's timeline.
        ASSERT_GE(presents.size(), 60u);
        int gaps = 0;
        for (std::size_t k = 0; k < 60; ++k) {
            EXPECT_EQ(presents[k].second, ticksInRefreshes(k + 1)) << "refresh " << k + 1;
            if (k == 0) continue;
            const std::uint64_t gap = presents[k].first - presents[k - 1].first;
            const std::uint64_t period = kRefreshSchedule.dueAt(k + 1) - kRefreshSchedule.dueAt(k);
            if (gap == period) continue;
            ++gaps;
            EXPECT_GT(gap, period + kSpell - 15'000'000) << "refresh " << k + 1;
            EXPECT_LT(gap, period + kSpell + 15'000'000) << "refresh " << k + 1;
        }
        EXPECT_EQ(gaps, 1);
        EXPECT_FALSE(pc.keyAvailable()); // what came while it stood still is the host's
        std::uint16_t x, y, b;
        pc.mouseState(x, y, b);
        EXPECT_EQ(b, 0);
    }
}

TEST_F(PcTest, WaitRetraceReturnsOncePerRefresh) {
    pc.waitRetrace();
    EXPECT_EQ(pc.refreshes(), 1u);
    pc.idle(); // the next tick or refresh: here the second refresh, which idle presents
    EXPECT_EQ(pc.refreshes(), 2u);
    pc.waitRetrace(); // so this one waits for the third
    EXPECT_EQ(pc.refreshes(), 3u);
    EXPECT_EQ(host.now(), kRefreshSchedule.dueAt(3));
    pc.waitRetrace();
    EXPECT_EQ(host.now(), kRefreshSchedule.dueAt(4));
}

TEST_F(PcTest, RetraceThenDisplayIsExactlyOneRefresh) {
    pc.waitRetrace();
    for (int n = 0; n < 50; ++n) {
        pc.waitRetrace();
        pc.waitDisplay();
    }
    EXPECT_EQ(pc.refreshes(), 51u);
    EXPECT_EQ(host.now(), kRefreshSchedule.dueAt(51));
}

TEST_F(PcTest, AfterAStallTicksAreDeliveredAndRefreshesAreNot) {
    CallCounter handler;
    pc.setVector(kTimerTickVector, handler.vector());
    pc.waitRetrace();
    host.advance(10'000'000'000); // 10 s without a yield point
    pc.waitRetrace();             // the refresh that came during the stall: no wait
    EXPECT_EQ(host.now(), kRefreshSchedule.dueAt(1) + 10'000'000'000);
    EXPECT_EQ(pc.refreshes(), 2u);
    EXPECT_EQ(handler.calls, static_cast<int>(kTickSchedule.countAt(host.now())));
    EXPECT_EQ(handler.calls, 182);
    // The display goes on at its own pace: the next refresh of the schedule, not a replay.
    const std::uint64_t stallEnd = host.now();
    pc.waitRetrace();
    EXPECT_EQ(pc.refreshes(), 3u);
    EXPECT_EQ(host.now(), kRefreshSchedule.dueAt(kRefreshSchedule.countAt(stallEnd) + 1));
}

TEST_F(PcTest, WhatIsDrawnBeforeAWaitIsPresentedAndChangesAreFlagged) {
    host.keepLastFrame();
    std::vector<bool> changed;
    host.onPresent([&](std::uint64_t, const FrameBuffer&, const DacPalette&, bool c) {
        changed.push_back(c);
    });
    pc.frameBuffer()[screenOffset(10, 20)] = 7;
    pc.idle();
    ASSERT_EQ(host.presented(), 1u);
    EXPECT_EQ(host.lastFrame()[screenOffset(10, 20)], 7);
    pc.waitRetrace(); // nothing new
    pc.out(kDacWriteIndex, 7);
    pc.out(kDacData, 63);
    pc.waitRetrace(); // the palette changed
    pc.waitRetrace();
    pc.frameBuffer()[0] = 1;
    pc.waitRetrace(); // the frame changed
    pc.frameBuffer()[0] = 0;
    pc.frameBuffer()[0] = 1; // changed and changed back since the last present: nothing new
    pc.waitRetrace();
    EXPECT_EQ(changed, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(host.lastPalette()[21], 63);
}

TEST_F(PcTest, HostQuitEndsTheCurrentYieldPointBeforeAnyTick) {
    CallCounter handler;
    pc.setVector(kTimerTickVector, handler.vector());
    host.refreshLimit(3);
    int waits = 0;
    try {
        for (;;) {
            pc.idle();
            ++waits;
        }
    } catch (const HostStop&) {
    }
    EXPECT_EQ(host.presented(), 3u);
    EXPECT_EQ(waits, 3); // three refreshes; the first tick would come after the fourth
    EXPECT_EQ(handler.calls, 0);
    EXPECT_THROW(pc.waitRetrace(), HostStop); // and every later one
}

TEST_F(PcTest, CtrlBreakCallsVector1BhAtTheNextYieldPoint) {
    host.ctrlBreak(0);
    pc.idle(); // the vector found at start does nothing
    CallCounter breaks, ticks;
    pc.setVector(kCtrlBreakVector, breaks.vector());
    pc.setVector(kTimerTickVector, ticks.vector());
    host.ctrlBreak(1);
    host.ctrlBreak(1);
    pc.idle();
    EXPECT_EQ(breaks.calls, 0);
    pc.idle();
    EXPECT_EQ(breaks.calls, 2);
    EXPECT_EQ(ticks.calls, 0);
}

TEST_F(PcTest, VectorsStartEmptyAndKeepWhatIsSet) {
    EXPECT_EQ(pc.getVector(kTimerTickVector), Vector{});
    EXPECT_EQ(pc.getVector(kCtrlBreakVector), Vector{});
    CallCounter a, b;
    pc.setVector(kTimerTickVector, a.vector());
    const Vector saved = pc.getVector(kTimerTickVector);
    pc.setVector(kTimerTickVector, b.vector());
    EXPECT_EQ(pc.getVector(kTimerTickVector), b.vector());
    EXPECT_EQ(pc.getVector(kCtrlBreakVector), Vector{});
    pc.setVector(kTimerTickVector, saved);
    EXPECT_EQ(pc.getVector(kTimerTickVector), a.vector());
}

} // namespace
} // namespace blockshift::platform

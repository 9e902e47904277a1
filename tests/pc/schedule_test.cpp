#include "pc/schedule.hpp"

#include <gtest/gtest.h>

namespace blockshift::platform {
namespace {

// Whole numbers of periods fall on whole nanoseconds: 596591 ticks take exactly 32768 s and
// 1007 refreshes exactly 14.368 s, however far into the schedule.
TEST(Schedule, WholePeriodsLandExactlyAtAnyDistance) {
    for (std::uint64_t m : {1ull, 7ull, 1000ull, 123456ull}) {
        EXPECT_EQ(kTickSchedule.dueAt(596591 * m), 32768000000000ull * m) << m;
        EXPECT_EQ(kRefreshSchedule.dueAt(1007 * m), 14368000000ull * m) << m;
    }
}

TEST(Schedule, FirstEventsMatchTheRates) {
    EXPECT_EQ(kTickSchedule.dueAt(0), 0u);
    EXPECT_EQ(kTickSchedule.dueAt(1), 54925402u);    // 54925401.2 ns, rounded up
    EXPECT_EQ(kTickSchedule.dueAt(18), 988657221u);  // one clock second of the game
    EXPECT_EQ(kRefreshSchedule.dueAt(1), 14268124u); // 14268123.1 ns
    EXPECT_EQ(kRefreshSchedule.dueAt(70), 998768620u);
}

TEST(Schedule, CountAtIsTheInverseOfDueAt) {
    for (const Schedule& s : {kTickSchedule, kRefreshSchedule}) {
        for (std::uint64_t k :
             {1ull, 2ull, 17ull, 596590ull, 596591ull, 596592ull, 1000000007ull, 40000000000ull}) {
            const std::uint64_t due = s.dueAt(k);
            EXPECT_EQ(s.countAt(due), k);
            EXPECT_EQ(s.countAt(due - 1), k - 1);
            EXPECT_LT(s.dueAt(k - 1), due);
        }
        EXPECT_EQ(s.countAt(0), 0u);
    }
}

} // namespace
} // namespace blockshift::platform

#pragma once
// The PC's two clocks as exact schedules over the host's nanoseconds: the timer tick of the
// 8253/8254 PIT (1193182 Hz divided by 65536) and the vertical refresh of VGA mode 13h
// (25.175 MHz dot clock, 800 dots by 449 lines). The due time of event k is computed from k
// alone, so millions of events add up to no drift.
#include <cstdint>

namespace blockshift::platform {

struct Schedule {
    // The period is numerator / denominator nanoseconds, in lowest terms; the denominator is
    // below 2^32 so that the arithmetic below stays within 64 bits.
    std::uint64_t numerator;
    std::uint64_t denominator;

    // Nanoseconds from the origin to event k, rounded up to the first whole nanosecond at
    // or after it: event k has come once that much time has passed. Inline, so that the
    // divisions by the constants of the schedules below become multiplications.
    constexpr std::uint64_t dueAt(std::uint64_t k) const {
        // k * n / d with k = q d + r and n = a d + b: q n + r a + r b / d, where r b < d^2 fits.
        const std::uint64_t q = k / denominator, r = k % denominator;
        const std::uint64_t a = numerator / denominator, b = numerator % denominator;
        const std::uint64_t rest = r * b;
        return q * numerator + r * a + rest / denominator + (rest % denominator != 0 ? 1 : 0);
    }
    // How many events have come when `elapsed` nanoseconds have passed since the origin.
    std::uint64_t countAt(std::uint64_t elapsed) const;
};

// 65536 / 1193182 s = 32768000000000 / 596591 ns, about 54.925 ms.
inline constexpr Schedule kTickSchedule{32768000000000u, 596591u};
// 800 * 449 / 25175000 s = 14368000000 / 1007 ns, about 14.268 ms (70.086 Hz).
inline constexpr Schedule kRefreshSchedule{14368000000u, 1007u};

} // namespace blockshift::platform

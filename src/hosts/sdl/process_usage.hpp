#pragma once
// CPU time used by this process, all threads, and how often it went to sleep, for the host
// benchmark.
#include <cstdint>

namespace blockshift::platform::sdl {

struct CpuTime {
    double user = 0;          // seconds
    double system = 0;        // seconds
    std::uint64_t sleeps = 0; // voluntary context switches: each sleep that ended is a wake-up
    double total() const { return user + system; }
};

CpuTime processCpuTime();

} // namespace blockshift::platform::sdl

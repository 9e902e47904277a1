#pragma once
// CPU time used by this process, all threads, for the host benchmark.
namespace blockshift::platform::sdl {

struct CpuTime {
    double user = 0;   // seconds
    double system = 0; // seconds
    double total() const { return user + system; }
};

CpuTime processCpuTime();

} // namespace blockshift::platform::sdl

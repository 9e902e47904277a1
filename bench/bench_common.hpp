#pragma once
// What the benchmarks share: the pictures, the machine's load, spreads of intervals.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace blockshift::bench {

// A fresh temporary folder holding the build's six pictures.
std::filesystem::path pictureFolder();

// "load average 1.00 0.80 0.70"
std::string loadAverage();

struct Spread {
    double median = 0, p1 = 0, p99 = 0, max = 0; // ms
};
// Of times in any order (ms); all zero when there are none.
Spread spread(std::vector<double> ms);
// Of the intervals between successive times (ns).
Spread intervals(const std::vector<std::uint64_t>& times);

} // namespace blockshift::bench

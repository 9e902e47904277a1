/*
 * Gives each run its own copy of the pictures, and reduces clock readings to order statistics
 * picked by index from sorted milliseconds.
 */
#include "bench_common.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

namespace blockshift::bench {

namespace fs = std::filesystem;

// The caller deletes the folder when done.
fs::path pictureFolder() {
    const fs::path dir =
        fs::temp_directory_path() / ("blockshift-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    for (const auto& f : fs::directory_iterator(BLOCKSHIFT_BENCH_ART))
        if (f.path().extension() == ".vga") fs::copy_file(f.path(), dir / f.path().filename());
    return dir;
}

std::string loadAverage() {
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    char text[64];
    std::snprintf(text, sizeof text, "load average %.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

Spread spread(std::vector<double> ms) {
    Spread s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    // Indices round down: 200 values give p1 at index 2 and p99 at 198; up to 100 values, p99
    // equals the maximum.
    s.p1 = ms[ms.size() / 100];
    s.p99 = ms[ms.size() * 99 / 100];
    s.max = ms.back();
    return s;
}

Spread intervals(const std::vector<std::uint64_t>& times) {
    std::vector<double> d;
    // Times must never decrease, or the unsigned difference wraps; fewer than two yield an
    // all-zero spread.
    for (std::size_t i = 1; i < times.size(); ++i) d.push_back((times[i] - times[i - 1]) / 1e6);
    return spread(std::move(d));
}

} // namespace blockshift::bench

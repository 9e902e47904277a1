#include "bench_common.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace blockshift::bench {

namespace fs = std::filesystem;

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

Spread intervals(const std::vector<std::uint64_t>& times) {
    std::vector<double> d;
    for (std::size_t i = 1; i < times.size(); ++i) d.push_back((times[i] - times[i - 1]) / 1e6);
    Spread s;
    if (d.empty()) return s;
    std::sort(d.begin(), d.end());
    s.median = d[d.size() / 2];
    s.p1 = d[d.size() / 100];
    s.p99 = d[std::min(d.size() - 1, d.size() * 99 / 100)];
    s.max = d.back();
    return s;
}

} // namespace blockshift::bench

// What the desktop host costs while the game waits: the CPU time of the whole process (all
// threads, user and system) over a loop of waitRetrace with an unchanged screen, over idle,
// and over waitRetrace with a screen that changes at every refresh; and how evenly the
// refreshes come (the intervals between presents, which should be 14.27 ms: 800 x 449 clocks
// of 25.175 MHz).
//
//   bench_desktop_host [seconds per phase, default 20]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pc.hpp"
#include "platform/sdl/process_usage.hpp"
#include "platform/sdl/sdl_host.hpp"

namespace {

using namespace blockshift;
using namespace blockshift::platform;

// Timestamps every present as it returns: `all` for each refresh, `shown` for those with
// something new to draw.
class TimingHost : public Host {
  public:
    explicit TimingHost(sdl::SdlHost& inner) : inner_(inner) {}
    std::uint64_t now() override { return inner_.now(); }
    void sleepUntil(std::uint64_t when) override { inner_.sleepUntil(when); }
    void pump(HostEvents& sink) override { inner_.pump(sink); }
    bool hasMouse() const override { return inner_.hasMouse(); }
    void present(const Frame& frame) override {
        const std::uint64_t drawn = inner_.shownFrames();
        inner_.present(frame);
        const std::uint64_t t = inner_.now();
        all.push_back(t);
        if (inner_.shownFrames() != drawn) shown.push_back(t);
    }
    std::filesystem::path directory() const override { return inner_.directory(); }
    FileSystem& fileSystem() override { return inner_.fileSystem(); }

    std::vector<std::uint64_t> all, shown;

  private:
    sdl::SdlHost& inner_;
};

struct Intervals {
    double median = 0, p99 = 0, max = 0; // ms
    std::size_t count = 0;
};

Intervals intervals(const std::vector<std::uint64_t>& times) {
    std::vector<double> d;
    for (std::size_t i = 1; i < times.size(); ++i) d.push_back((times[i] - times[i - 1]) / 1e6);
    Intervals r;
    r.count = d.size();
    if (d.empty()) return r;
    std::sort(d.begin(), d.end());
    r.median = d[d.size() / 2];
    r.p99 = d[std::min(d.size() - 1, d.size() * 99 / 100)];
    r.max = d.back();
    return r;
}

enum class Loop { waitRetrace, idle, drawing };

void run(Loop phase, double seconds, Pc& pc, TimingHost& timing) {
    timing.all.clear();
    timing.shown.clear();
    const std::uint64_t ticks = pc.ticks();
    const sdl::CpuTime before = sdl::processCpuTime();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::uint8_t colour = 0;
    while (std::chrono::steady_clock::now() < end) {
        switch (phase) {
        case Loop::waitRetrace:
            pc.waitRetrace();
            break;
        case Loop::idle:
            pc.idle();
            break;
        case Loop::drawing:
            // A small change per frame, as a running clock or a moving pointer makes.
            pc.frameBuffer()[screenOffset(160, 100)] = colour++ % 32;
            pc.waitRetrace();
            break;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const sdl::CpuTime after = sdl::processCpuTime();
    const double user = after.user - before.user, system = after.system - before.system;
    const char* name = phase == Loop::waitRetrace ? "waitRetrace, unchanged screen"
                       : phase == Loop::idle      ? "idle"
                                                  : "waitRetrace, screen changing";
    std::printf("%-30s %5.1f s  CPU %5.2f %% of a core (user %.3f s, system %.3f s)  "
                "ticks %llu\n",
                name, wall, 100 * (user + system) / wall, user, system,
                static_cast<unsigned long long>(pc.ticks() - ticks));
    const Intervals a = intervals(timing.all);
    std::printf(
        "  refreshes: %zu intervals, median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n",
        a.count, a.median, a.p99, a.max);
    if (phase == Loop::drawing) {
        const Intervals s = intervals(timing.shown);
        std::printf("  drawn:     %zu intervals, median %.3f ms, 99th percentile %.3f ms, "
                    "max %.3f ms\n",
                    s.count, s.median, s.p99, s.max);
    }
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    std::string reason;
    auto host = sdl::createSdlHost(reason);
    if (!host) {
        std::fprintf(stderr, "bench_desktop_host: %s\n", reason.c_str());
        return 1;
    }
    TimingHost timing(*host);
    Pc pc(timing);
    pc.setVideoMode(kGraphicsMode);
    const sdl::PixelRect pic = host->picture();
    std::printf("video driver %s, picture %d x %d, %.0f s per phase; a refresh is due every "
                "%.3f ms\n",
                host->videoDriver().c_str(), pic.w, pic.h, seconds, 800.0 * 449 / 25175.0);
    try {
        run(Loop::waitRetrace, seconds, pc, timing);
        run(Loop::idle, seconds, pc, timing);
        run(Loop::drawing, seconds, pc, timing);
    } catch (const HostStop&) {
        std::fprintf(stderr, "bench_desktop_host: window closed\n");
        return 1;
    }
    return 0;
}

// What the desktop host costs while the game runs in it, phase by phase: the CPU time of the
// whole process (all threads, user and system), its wake-ups (voluntary context switches)
// against the due ticks and refreshes, the frames drawn, and how evenly the refreshes come
// (the intervals between presents, which should be 800 x 449 clocks of 25.175 MHz, 14.268 ms).
// The game is driven by keystrokes handed over at its pumps, as typed.
//
//   bench_desktop_host [SECONDS per phase, default 20]
//
// With --start, the time from starting the game's executable to its first frame on the screen
// (the first pixel that is not black, read back from the display), RUNS times for each
// executable given, in turn:
//
//   bench_desktop_host --start [RUNS, default 10] [EXECUTABLE...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_common.hpp"
#include "state/game.hpp"
#include "game/program.hpp"
#include "pc/pc.hpp"
#include "pc/schedule.hpp"
#include "hosts/sdl/process_usage.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "probe/first_frame.hpp"
#include "script/keys.hpp"

namespace {

using namespace blockshift;
using namespace blockshift::platform;
using namespace blockshift::bench;

KeyStroke key(std::string_view name) {
    return run::keyByName(name)->stroke;
}

const KeyStroke kKeyK = key("k");
const KeyStroke kKeyH = key("h");
const KeyStroke kSpace = key("space");
const KeyStroke kDown = key("down");
const KeyStroke kEsc = key("esc");

struct Phase {
    const char* name;
    double seconds;
    bool measured;
};

// Runs the phases on the real host and hands keystrokes to the game at its pumps.
class ScriptedHost : public Host {
  public:
    ScriptedHost(sdl::SdlHost& inner, double seconds) : inner_(inner) {
        phases_ = {{"starting", 2.0, false},
                   {"idle screen", seconds, true},
                   {"best-times dialog", seconds, true},
                   {"game, a slide every 1.2 s", seconds, true},
                   {"window hidden (idle screen)", seconds, true}};
    }
    std::uint64_t now() override { return inner_.now(); }
    void sleepUntil(std::uint64_t when) override { inner_.sleepUntil(when); }
    bool wakesOnInput() const override { return inner_.wakesOnInput(); }
    // The keystrokes of the phases are input too: they wake the host at their time.
    bool sleepUntilInput(std::uint64_t when) override {
        std::uint64_t next = phaseEnd_;
        if (phase_ == 3) next = std::min(next, nextSlide_);
        if (phase_ < 0 || next <= when) {
            inner_.sleepUntil(phase_ < 0 ? inner_.now() : next);
            return true;
        }
        return inner_.sleepUntilInput(when);
    }
    bool hasMouse() const override { return inner_.hasMouse(); }
    std::filesystem::path directory() const override { return inner_.directory(); }
    FileSystem& fileSystem() override { return inner_.fileSystem(); }
    void present(const Frame& frame) override {
        inner_.present(frame);
        presents_.push_back(inner_.now());
    }

    void pump(HostEvents& sink) override {
        inner_.pump(sink);
        const std::uint64_t t = now();
        if (phase_ < 0) {
            sink.onKeyStroke(kKeyK);
            enter(0, t, sink);
            return;
        }
        if (phase_ == 3 && t >= nextSlide_) {
            sink.onKeyStroke(kDown);
            nextSlide_ += 1'200'000'000;
        }
        if (t < phaseEnd_) return;
        finish(t);
        if (phase_ + 1 == static_cast<int>(phases_.size())) {
            sink.onQuit();
            return;
        }
        enter(phase_ + 1, t, sink);
    }

    Pc* pc = nullptr;

  private:
    void enter(int phase, std::uint64_t t, HostEvents& sink) {
        phase_ = phase;
        switch (phase) {
        case 2:
            sink.onKeyStroke(kKeyH);
            break;
        case 3:
            sink.onKeyStroke(kEsc); // closes the dialog
            sink.onKeyStroke(kSpace);
            nextSlide_ = t + 1'200'000'000;
            break;
        case 4:
            sink.onKeyStroke(kEsc); // stops the game
            inner_.setHidden(true);
            break;
        default:
            break;
        }
        phaseEnd_ = t + static_cast<std::uint64_t>(phases_[phase].seconds * 1e9);
        start_ = {t, sdl::processCpuTime(), pc->ticks(), pc->refreshes(), inner_.shownFrames()};
        presents_.clear();
    }

    void finish(std::uint64_t t) {
        if (!phases_[phase_].measured) return;
        const sdl::CpuTime u = sdl::processCpuTime();
        const double wall = (t - start_.time) / 1e9;
        const double due =
            static_cast<double>(pc->ticks() - start_.ticks + pc->refreshes() - start_.refreshes);
        const Spread s = intervals(presents_);
        std::printf("%-28s CPU %5.2f %%  wake-ups/s %6.1f  due/s %5.1f  drawn/s %5.1f  "
                    "intervals median %.3f  1st %.3f  99th %.3f  max %.3f ms\n",
                    phases_[phase_].name, 100 * (u.total() - start_.usage.total()) / wall,
                    (u.sleeps - start_.usage.sleeps) / wall, due / wall,
                    (inner_.shownFrames() - start_.shown) / wall, s.median, s.p1, s.p99, s.max);
        std::fflush(stdout);
    }

    struct Start {
        std::uint64_t time = 0;
        sdl::CpuTime usage;
        std::uint64_t ticks = 0, refreshes = 0, shown = 0;
    };
    sdl::SdlHost& inner_;
    std::vector<Phase> phases_;
    int phase_ = -1;
    std::uint64_t phaseEnd_ = 0;
    std::uint64_t nextSlide_ = 0;
    Start start_;
    std::vector<std::uint64_t> presents_;
};

// The floor under every phase: the same wake-ups, at the due times, with nothing done in them;
// and how late the machine wakes a sleeper.
void bareSleeps(sdl::SdlHost& host, double seconds) {
    const sdl::CpuTime before = sdl::processCpuTime();
    const std::uint64_t origin = host.now();
    const auto end = origin + static_cast<std::uint64_t>(seconds * 1e9);
    std::uint64_t ticks = 0, refreshes = 0;
    std::vector<double> late; // ms
    for (;;) {
        const std::uint64_t tick = kTickSchedule.dueAt(ticks + 1);
        const std::uint64_t refresh = kRefreshSchedule.dueAt(refreshes + 1);
        const std::uint64_t due = origin + std::min(tick, refresh);
        if (due >= end) break;
        host.sleepUntil(due);
        late.push_back((host.now() - due) / 1e6);
        ++(tick <= refresh ? ticks : refreshes);
    }
    const sdl::CpuTime after = sdl::processCpuTime();
    const double wall = (host.now() - origin) / 1e9;
    const Spread s = spread(std::move(late));
    std::printf("%-28s CPU %5.2f %%  wake-ups/s %6.1f  due/s %5.1f  woken late by median %.3f  "
                "99th %.3f  max %.3f ms\n",
                "bare sleeps, nothing done", 100 * (after.total() - before.total()) / wall,
                (after.sleeps - before.sleeps) / wall, (ticks + refreshes) / wall, s.median, s.p99,
                s.max);
}

int phases(double seconds) {
    const std::filesystem::path dir = pictureFolder();
    std::string reason;
    sdl::WindowOptions options;
    options.directory = dir;
    auto host = sdl::createSdlHost(reason, options);
    if (!host) {
        std::fprintf(stderr, "bench_desktop_host: %s\n", reason.c_str());
        return 1;
    }
    ScriptedHost scripted(*host, seconds);
    Pc pc(scripted);
    scripted.pc = &pc;
    const PixelRect pic = host->picture();
    std::printf("video driver %s, picture %d x %d, %.0f s a phase; %s\n",
                host->videoDriver().c_str(), pic.w, pic.h, seconds, loadAverage().c_str());
    auto game = std::make_unique<Game>(pc);
    try {
        game::programEntry(*game);
    } catch (const HostStop&) {
    }
    bareSleeps(*host, seconds);
    std::printf("%s\n", loadAverage().c_str());
    std::filesystem::remove_all(dir);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--start") {
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
        std::vector<std::string> programs(argv + std::min(argc, 3), argv + argc);
        if (programs.empty()) programs.push_back(BLOCKSHIFT_BENCH_GAME);
        const std::filesystem::path pictures = pictureFolder();
        std::printf("%s\n", loadAverage().c_str());
        const int status = probe::startToFirstFrame(runs, programs, pictures);
        std::printf("%s\n", loadAverage().c_str());
        std::filesystem::remove_all(pictures);
        return status;
    }
    return phases(argc > 1 ? std::atof(argv[1]) : 20.0);
}

// How fast the scripted runner plays: display refreshes per second of wall time on the idle
// screen (nothing changes) and in a game whose moves follow each other without a pause (a
// slide draws at every refresh). The pictures come from the build; each run starts afresh.
//
//   bench_runner [RUNS, default 5] [IDLE REFRESHES, default 3000000] [SLIDE REFRESHES, 1000000]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_common.hpp"
#include "run/runner.hpp"
#include "script/script.hpp"

namespace {

using namespace blockshift;
namespace fs = std::filesystem;

// The keyboard chosen, then nothing more.
std::string idleScript(std::uint64_t refreshes) {
    return "key k\nwait " + std::to_string(refreshes) + "\n";
}

// A game on level 1, Shift+Down every 40 refreshes: the band moves queue up in the keyboard
// buffer, so one slide follows the other.
std::string slideScript(std::uint64_t refreshes) {
    std::string s = "key k\nwait 70\nkey space\nwait 20\n";
    for (std::uint64_t at = 90; at < refreshes; at += 40) s += "key shift+down\nwait 40\n";
    return s;
}

struct Run {
    double seconds = 0;
    std::uint64_t refreshes = 0;
    std::uint64_t moves = 0;
    std::uint16_t phase = 0;
};

Run runOnce(const fs::path& dir, const std::string& text, std::uint64_t refreshes) {
    std::istringstream in(text);
    run::Script script;
    std::string error;
    if (!run::parseScript(in, script, error)) {
        std::fprintf(stderr, "bench_runner: %s\n", error.c_str());
        std::exit(1);
    }
    run::Runner runner(run::RunOptions{dir, false, refreshes});
    runner.schedule(script);
    const auto start = std::chrono::steady_clock::now();
    const run::RunResult result = runner.run();
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.refreshes = result.refresh;
    r.moves = runner.game().play.moveCount;
    r.phase = runner.game().play.gamePhase;
    return r;
}

void report(const char* name, std::vector<Run> runs) {
    std::vector<double> rates;
    for (const Run& r : runs) rates.push_back(r.refreshes / r.seconds);
    std::sort(rates.begin(), rates.end());
    std::printf("%-7s %9llu refreshes  %2zu runs  refreshes/s min %9.0f  median %9.0f  max "
                "%9.0f  (moves %llu, phase %u at the end)\n",
                name, static_cast<unsigned long long>(runs.back().refreshes), runs.size(),
                rates.front(), rates[rates.size() / 2], rates.back(),
                static_cast<unsigned long long>(runs.back().moves), runs.back().phase);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::uint64_t idle = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 3'000'000;
    const std::uint64_t slides = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1'000'000;

    const fs::path dir = bench::pictureFolder();
    std::printf("%s\n", bench::loadAverage().c_str());
    std::vector<Run> idleRuns, slideRuns;
    for (int i = 0; i < runs; ++i) { // alternated, so that a noisy moment hits both
        idleRuns.push_back(runOnce(dir, idleScript(idle), idle));
        slideRuns.push_back(runOnce(dir, slideScript(slides), slides));
    }
    report("idle", idleRuns);
    report("slides", slideRuns);
    std::printf("%s\n", bench::loadAverage().c_str());
    fs::remove_all(dir);
    return 0;
}

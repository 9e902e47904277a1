#pragma once
// The real program entry on the headless host, driven by a parsed run script.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "state/game.hpp"
#include "platform/headless/headless_host.hpp"
#include "platform/pc.hpp"
#include "run/player.hpp"
#include "run/script.hpp"

namespace blockshift::run {

struct RunOptions {
    std::filesystem::path directory = "."; // the program's current directory
    bool mouse = true;
    std::uint64_t maxRefreshes = 1'000'000;
};

struct RunResult {
    bool ended = false; // the program returned (else the script or the refresh limit ran out)
    int exitCode = 0;
    std::uint64_t refresh = 0;
    std::vector<std::string> errors; // "line N: ..." of captures that could not be written
};

class Runner {
  public:
    explicit Runner(const RunOptions& options);

    // Plays the script into the PC and ends the run at its end.
    void schedule(const Script& script);
    RunResult run();

    platform::HeadlessHost& host() { return host_; }
    platform::Pc& pc() { return pc_; }
    Game& game() { return *game_; }

  private:
    void capture(const Action& action, platform::HostEvents& pc);

    RunOptions options_;
    platform::HeadlessHost host_;
    platform::Pc pc_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Player> player_;
    std::vector<std::string> errors_;
};

} // namespace blockshift::run

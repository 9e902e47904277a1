#pragma once
// The real program entry on the headless host, driven by a parsed run script.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.hpp"
#include "pc/pc.hpp"
#include "script/player.hpp"
#include "script/script.hpp"
#include "state/game.hpp"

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
    // "line N: ..." of captures that could not be written, of a line after the game's end,
    // of a bad line in a script read as it plays
    std::vector<std::string> errors;
    std::string warning; // about a cut last line
};

class Runner {
  public:
    explicit Runner(const RunOptions& options);

    // Plays the script into the PC and ends the run at its end.
    void schedule(const Script& script);
    // The same with a script read as it plays; `captures` tells whether it may hold a shot or a
    // dump (when it is not known, say true).
    void schedule(std::unique_ptr<std::istream> script, bool captures);
    RunResult run();

    platform::HeadlessHost& host() { return host_; }
    platform::Pc& pc() { return pc_; }
    Game& game() { return *game_; }

  private:
    void capture(const Action& action, platform::HostEvents& pc);
    void use(std::unique_ptr<Player> player);

    RunOptions options_;
    platform::HeadlessHost host_;
    platform::Pc pc_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Player> player_;
    std::vector<std::string> errors_;
};

} // namespace blockshift::run

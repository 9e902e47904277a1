#include "run/runner.hpp"

#include <fstream>

#include "game/program.hpp"
#include "platform/headless/png_io.hpp"
#include "run/state_json.hpp"

namespace blockshift::run {

Runner::Runner(const RunOptions& options)
    : options_(options), host_(options.directory, options.mouse), pc_(host_),
      game_(std::make_unique<Game>(pc_)) {}

// A capture that fails ends the run, so the script's author sees the line at once. Shot and
// dump take the picture of the latest refresh (the blank screen before the first).
void Runner::capture(const Action& a, platform::HostEvents& pc) {
    std::string error;
    if (a.kind == ActionKind::Shot) {
        error = platform::writeIndexedPng(a.file, host_.lastFrame(), host_.lastPalette());
    } else if (a.kind == ActionKind::Dump) {
        error = platform::writeRawFrame(a.file, host_.lastFrame());
    } else {
        std::ofstream out(a.file, std::ios::trunc);
        writeStateJson(out, *game_, pc_.refreshes());
        out.close();
        if (!out) error = a.file + ": cannot be written";
    }
    if (error.empty()) return;
    errors_.push_back("line " + std::to_string(a.line) + ": " + error);
    pc.onQuit();
}

void Runner::schedule(const Script& script) {
    for (const Action& a : script.actions)
        if (a.kind == ActionKind::Shot || a.kind == ActionKind::Dump) host_.keepLastFrame();
    player_ = std::make_unique<Player>(
        script, Player::HostInput::pass, true,
        [this](const Action& a, platform::HostEvents& pc) { capture(a, pc); });
    pc_.useJournal(player_.get());
}

RunResult Runner::run() {
    host_.refreshLimit(options_.maxRefreshes);
    RunResult result;
    try {
        result.exitCode = game::programEntry(*game_);
        result.ended = true;
    } catch (const platform::HostStop&) {
        result.ended = false;
    }
    result.refresh = pc_.refreshes();
    result.errors = errors_;
    return result;
}

} // namespace blockshift::run

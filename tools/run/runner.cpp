/*
 * Runs the game's entry point on a headless host while a player feeds it a script, then reports
 * how the run finished. One of the schedule overloads comes before run: it builds the player and
 * hands it to the PC as its journal. During the run the player calls back into capture, which
 * writes pictures or state and collects failures in errors_; run merges these with the player's
 * own messages.
 */
#include "run/runner.hpp"

#include <sstream>

#include "game/program.hpp"
#include "hosts/common/png_io.hpp"
#include "hosts/common/native_files.hpp"
#include "script/state_json.hpp"

namespace blockshift::run {

Runner::Runner(const RunOptions& options)
    : options_(options), host_(options.directory, options.mouse), pc_(host_),
      game_(std::make_unique<Game>(pc_)) {}

// A capture that fails ends the run, so the script's author sees the line at once. Shot and
// dump take the picture of the latest refresh (the blank screen before the first).
void Runner::capture(const Action& a, platform::HostEvents& pc) {
    std::string error;
    const std::filesystem::path file = platform::native::pathFromUtf8(a.file);
    if (a.kind == ActionKind::Shot) {
        error = platform::writeIndexedPng(file, host_.lastFrame(), host_.lastPalette());
    } else if (a.kind == ActionKind::Dump) {
        error = platform::writeRawFrame(file, host_.lastFrame());
    } else {
        // The text stays in a named string because replaceFile gets a bare pointer into it.
        std::ostringstream json;
        writeStateJson(json, *game_, pc_.refreshes());
        const std::string text = json.str();
        error = platform::native::replaceFile(
            file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    if (error.empty()) return;
    errors_.push_back("line " + std::to_string(a.line) + ": " + error);
    pc.onQuit();
}

void Runner::schedule(const Script& script) {
    // State reads the game and not the picture, so a script with only state captures doesn't ask
    // the host to keep frames.
    for (const Action& a : script.actions)
        if (a.kind == ActionKind::Shot || a.kind == ActionKind::Dump) host_.keepLastFrame();
    use(std::make_unique<Player>(
        script, Player::HostInput::pass, true,
        [this](const Action& a, platform::HostEvents& pc) { capture(a, pc); }));
}

void Runner::schedule(std::unique_ptr<std::istream> script, bool captures) {
    if (captures) host_.keepLastFrame();
    use(std::make_unique<Player>(
        std::move(script), Player::HostInput::pass, true,
        [this](const Action& a, platform::HostEvents& pc) { capture(a, pc); }));
}

// player_ keeps ownership; the PC gets only a raw pointer, so the player has to live for as long
// as the PC may use it.
void Runner::use(std::unique_ptr<Player> player) {
    player_ = std::move(player);
    player_->limitSlots(options_.maxRefreshes);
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
    // Without a schedule call player_ is null, and the run simply has no script messages.
    if (const std::string error = player_ ? player_->error() : ""; !error.empty())
        result.errors.push_back(error);
    // A script that goes on after the game has quit did not do what its author meant.
    if (const int line = result.ended && player_ ? player_->nextLine() : 0; line > 0)
        result.errors.push_back("line " + std::to_string(line) + ": the game ended at refresh " +
                                std::to_string(result.refresh) +
                                "; the lines from here did nothing");
    if (player_) result.warning = player_->warning();
    return result;
}

} // namespace blockshift::run

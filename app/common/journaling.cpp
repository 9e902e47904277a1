#include "journaling.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "cli/cli.hpp"
#include "pc/pc.hpp"
#include "script/script.hpp"
#include "script/state_json.hpp"
#include "state/game.hpp"

namespace blockshift::app {

namespace {

namespace fs = std::filesystem;

std::string header(bool mouse) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return "blockshift " + std::string(cli::version()) +
           " recording; devices: " + (mouse ? "mouse and keyboard" : "keyboard") + "; started " +
           started;
}

// A path as UTF-8, for messages.
std::string text(const fs::path& path) {
    const std::u8string s = path.u8string();
    return {s.begin(), s.end()};
}

} // namespace

bool Journaling::prepare(const Options& options, std::string& error) {
    if (!options.replay.empty()) {
        // Checked before the window opens, as far as kReplayCheckBytes, then read again as it
        // plays.
        const std::string name = text(options.replay);
        replay_ = platform::native::openInput(options.replay, error);
        if (!replay_) return false;
        const run::ScriptCheck check = run::checkScript(*replay_, {.bytes = kReplayCheckBytes});
        if (!check.error.empty()) {
            error = name + ": " + check.error;
            return false;
        }
        if (!check.warning.empty())
            std::fprintf(stderr, "blockshift: %s: warning: %s\n", name.c_str(),
                         check.warning.c_str());
        replayName_ = check.whole ? std::string{} : name;
        if (error = replay_->rewind(); !error.empty()) return false;
    }
    // A recording never takes the place of a file, another recording least of all.
    if (!options.record.empty() && !recording_.create(options.record, error)) return false;
    recordFile_ = options.record;
    return true;
}

void Journaling::attach(platform::Pc& pc, bool mouse) {
    if (!recordFile_.empty()) {
        recorder_ = std::make_unique<run::Recorder>(
            [this](std::string_view lines) { return recording_.append(lines); }, header(mouse));
        pc.useJournal(recorder_.get());
    } else if (replay_) {
        player_ =
            std::make_unique<run::Player>(std::move(replay_), run::Player::HostInput::watch, false);
        pc.useJournal(player_.get());
    }
}

void Journaling::finish(const platform::Pc& pc) {
    if (finished_) return;
    finished_ = true;
    if (player_ && !player_->error().empty())
        std::fprintf(stderr, "blockshift: the replay stopped: %s\n", player_->error().c_str());
    // Past what was checked, the warning of a cut comes as the replay reaches it.
    if (player_ && !replayName_.empty() && !player_->warning().empty())
        std::fprintf(stderr, "blockshift: %s: warning: %s\n", replayName_.c_str(),
                     player_->warning().c_str());
    if (!recorder_) return;
    recorder_->finish({pc.refreshes(), pc.ticks()});
    recording_.close();
}

void writeEndCapture(const Game& game, const platform::Pc& pc,
                     const std::function<std::string(const fs::path&)>& screenshot) {
    // The path as the system keeps it: on Windows the narrow environment is in the ANSI code
    // page, which cannot name every folder.
#ifdef _WIN32
    const wchar_t* prefix = _wgetenv(L"BLOCKSHIFT_END_CAPTURE");
#else
    const char* prefix = std::getenv("BLOCKSHIFT_END_CAPTURE");
#endif
    if (!prefix || !*prefix) return;
    const fs::path base = prefix;
    std::ostringstream state;
    run::writeStateJson(state, game, pc.refreshes());
    const std::string json = state.str();
    if (const std::string error = platform::native::replaceFile(
            fs::path(base) += ".json",
            {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
        !error.empty())
        std::fprintf(stderr, "blockshift: %s\n", error.c_str());
    const std::string error = screenshot(fs::path(base) += ".png");
    if (!error.empty()) std::fprintf(stderr, "blockshift: no screenshot: %s\n", error.c_str());
}

} // namespace blockshift::app

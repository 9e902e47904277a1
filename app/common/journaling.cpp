#include "journaling.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "cli/cli.hpp"
#include "pc/pc.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "script/state_json.hpp"
#include "state/game.hpp"

namespace blockshift::app {

namespace {

std::string header(bool mouse) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return "blockshift " + std::string(cli::version()) +
           " recording; devices: " + (mouse ? "mouse and keyboard" : "keyboard") + "; started " +
           started;
}

} // namespace

bool Journaling::prepare(const Options& options, std::string& error) {
    if (!options.replay.empty()) {
        // Checked whole before the window opens, then read again as it plays.
        const std::string name = options.replay.string();
        platform::posix::Fd fd = platform::posix::openRegular(options.replay, error);
        if (!fd) return false;
        replay_ = std::make_unique<platform::posix::FdInput>(std::move(fd));
        std::string warning;
        bool captures = false;
        if (const std::string bad = run::checkScript(*replay_, warning, captures); !bad.empty()) {
            error = name + ": " + bad;
            return false;
        }
        if (!warning.empty())
            std::fprintf(stderr, "blockshift: %s: warning: %s\n", name.c_str(), warning.c_str());
        if (!replay_->rewind()) {
            error = platform::posix::failure(options.replay, errno);
            return false;
        }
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
    if (player_ && !player_->error().empty())
        std::fprintf(stderr, "blockshift: the replay stopped: %s\n", player_->error().c_str());
    if (!recorder_) return;
    recorder_->finish({pc.refreshes(), pc.ticks()});
    recording_.close();
}

void writeEndCapture(const Game& game, const platform::Pc& pc, platform::sdl::SdlHost& host) {
    const char* prefix = std::getenv("BLOCKSHIFT_END_CAPTURE");
    if (!prefix || !*prefix) return;
    const std::string base = prefix;
    std::ostringstream state;
    run::writeStateJson(state, game, pc.refreshes());
    const std::string json = state.str();
    if (const std::string error = platform::posix::replaceFile(
            base + ".json", {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
        !error.empty())
        std::fprintf(stderr, "blockshift: %s\n", error.c_str());
    const std::string error = host.saveScreenshot(base + ".png");
    if (!error.empty()) std::fprintf(stderr, "blockshift: no screenshot: %s\n", error.c_str());
}

} // namespace blockshift::app

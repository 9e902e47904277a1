/*
 * Connects a desktop run to its journal, either a recording written to a new file or a script
 * played back, and can write out the state and picture at the end. prepare checks and opens the
 * files, attach then builds the recorder or player, and finish closes a recording with the PC's
 * counts. The recorder and player stay owned by Journaling; the PC is handed a plain pointer.
 */
#include "journaling.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "cli/cli.hpp"
#include "state/game.hpp"
#include "platform/pc.hpp"
#include "platform/sdl/sdl_host.hpp"
#include "run/state_json.hpp"

namespace blockshift::app {

namespace {

// WebJournal::startReplay looks for the words "devices: keyboard;" to tell a recording made
// without a mouse, so the wording here must stay in step with it.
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
    // The script comes first, so a bad one returns before any recording file is created.
    if (!options.replay.empty()) {
        const std::string name = options.replay.string();
        std::ifstream in(options.replay);
        if (!in) {
            error = name + " cannot be read";
            return false;
        }
        if (!run::parseScript(in, script_, error)) {
            error = name + ": " + error;
            return false;
        }
        replaying_ = true;
    }
    if (!options.record.empty()) {
        recordFile_ = options.record;
        // A recording never takes the place of a file, another recording least of all: the
        // name is made exclusively, so neither a file that appears after a check nor a
        // symbolic link to somewhere else can be written through.
        const int fd = ::open(recordFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            error = recordFile_.string() + " exists already; record into a new file";
            return false;
        }
        // The descriptor only claims the name, and the stream then opens the new empty file by its
        // path. Any other failure of open leaves out_ closed for the test below.
        if (fd >= 0) {
            ::close(fd);
            out_.open(recordFile_, std::ios::out | std::ios::trunc);
        }
        if (!out_.is_open()) {
            error = recordFile_.string() + " cannot be written";
            return false;
        }
    }
    return true;
}

void Journaling::attach(platform::Pc& pc, bool mouse) {
    if (out_.is_open()) {
        recorder_ = std::make_unique<run::Recorder>(out_, header(mouse));
        pc.useJournal(recorder_.get());
    } else if (replaying_) {
        player_ =
            std::make_unique<run::Player>(std::move(script_), run::Player::HostInput::watch, false);
        pc.useJournal(player_.get());
    }
}

void Journaling::finish(const platform::Pc& pc) {
    if (!recorder_) return;
    recorder_->finish({pc.refreshes(), pc.ticks()});
    // Closing flushes what is still buffered, so out_ is tested only afterwards, to catch a
    // failure in the last write.
    out_.close();
    if (recorder_->failed() || !out_)
        std::fprintf(stderr,
                     "blockshift: the recording in %s is incomplete: it could not be "
                     "written whole\n",
                     recordFile_.string().c_str());
}

void writeEndCapture(const Game& game, const platform::Pc& pc, platform::sdl::SdlHost& host) {
    // With the variable set to out/a this writes out/a.json and out/a.png; unset or empty, it
    // writes nothing.
    const char* prefix = std::getenv("BLOCKSHIFT_END_CAPTURE");
    if (!prefix || !*prefix) return;
    const std::string base = prefix;
    std::ofstream state(base + ".json", std::ios::trunc);
    run::writeStateJson(state, game, pc.refreshes());
    const std::string error = host.saveScreenshot(base + ".png");
    if (!error.empty()) std::fprintf(stderr, "blockshift: no screenshot: %s\n", error.c_str());
}

} // namespace blockshift::app

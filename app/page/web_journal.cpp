#include "web_journal.hpp"

#include <ctime>

#include "cli/cli.hpp"
#include "pc/pc.hpp"
#include "script/script.hpp"

namespace blockshift::app {

bool WebJournal::startRecording() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S UTC", &utc);
    // The desktop's header, so that the runner's readers see the same first line.
    recorder_ = std::make_unique<run::Recorder>(
        out_, "blockshift " + std::string(cli::version()) +
                  " recording; devices: mouse and keyboard; started " + started);
    keepShown_ = true;
    return true;
}

bool WebJournal::startReplay(const std::string& script, std::string& error) {
    std::istringstream in(script);
    run::Script parsed;
    if (!run::parseScript(in, parsed, error)) return false;
    // The header the desktop writes for a game recorded without a mouse.
    const std::string first = script.substr(0, script.find('\n'));
    noMouse_ =
        first.starts_with("# blockshift ") && first.find("devices: keyboard;") != std::string::npos;
    player_ = std::make_unique<run::Player>(std::move(parsed), run::Player::HostInput::watch, true);
    replay_ = Replay::playing;
    keepShown_ = true;
    return true;
}

void WebJournal::attach(platform::Pc& pc) {
    pc_ = &pc;
    if (recorder_) {
        pc.useJournal(recorder_.get());
    } else if (player_) {
        replayEnd_.owner = this;
        pc.useJournal(&replayEnd_);
    }
}

void WebJournal::refreshed(const FrameBuffer& frame) {
    if (keepShown_) shown_ = frame;
}

void WebJournal::stopRecording(platform::Pc& pc) {
    if (!recorder_) return;
    recorder_->finish({pc.refreshes(), pc.ticks()});
    pc.useJournal(nullptr);
    text_ = out_.str();
    recorder_.reset();
    keepShown_ = false;
}

const std::string& WebJournal::recordedText() {
    if (recorder_) text_ = out_.str();
    return text_;
}

void WebJournal::ReplayEnd::pump(platform::JournalPoint at, platform::Host& host,
                                 platform::HostEvents& target) {
    pc = &target;
    owner->player_->pump(at, host, *this);
}

bool WebJournal::ReplayEnd::skip(platform::JournalPoint at, bool successorDue) {
    return owner->player_->skip(at, successorDue);
}

void WebJournal::ReplayEnd::onQuit() {
    // A quit the script itself holds, or the page's own closing, still ends the program.
    if (!owner->player_->finished() || owner->replay_ != Replay::playing) {
        pc->onQuit();
        return;
    }
    owner->replay_ = Replay::ended;
    owner->keepShown_ = false;
    owner->pc_->useJournal(nullptr);
}

} // namespace blockshift::app

/*
 * Records the page's game into a sink or replays a script into it, keeping the last picture
 * presented. startRecording or startReplay comes before attach, which gives the PC its journal. A
 * replay's events run through ReplayEnd, which sits between the player and the PC and cuts them
 * off once a quit arrives. When either ends, the journal is detached and the kept picture stops
 * changing.
 */
#include "web_journal.hpp"

#include <ctime>

#include "cli/cli.hpp"
#include "pc/pc.hpp"
#include "script/script.hpp"

namespace blockshift::app {

void WebJournal::startRecording(run::Recorder::Sink sink) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S UTC", &utc);
    // The desktop's header, so that the runner's readers see the same first line.
    recorder_ = std::make_unique<run::Recorder>(
        std::move(sink), "blockshift " + std::string(cli::version()) +
                             " recording; devices: mouse and keyboard; started " + started);
    keepShown_ = true;
}

bool WebJournal::startReplay(const ScriptPieces::Read& read, std::string& error) {
    std::string warning;
    bool captures = false;
    // Each open starts again at the first byte, so the check uses up nothing that the header or
    // the player needs.
    error = run::checkScript(*ScriptPieces::open(read), warning, captures);
    if (!error.empty()) return false;
    // The header the desktop writes for a game recorded without a mouse.
    const auto in = ScriptPieces::open(read);
    std::string first;
    for (int c = in->get();
         c != '\n' && c != std::char_traits<char>::eof() && first.size() < run::kMaxLineBytes;
         c = in->get())
        first.push_back(static_cast<char>(c));
    noMouse_ =
        first.starts_with("# blockshift ") && first.find("devices: keyboard;") != std::string::npos;
    player_ = std::make_unique<run::Player>(ScriptPieces::open(read), run::Player::HostInput::watch,
                                            true);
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
    // finish comes before failed() so that trouble with the last lines counts, and the PC lets go
    // of the recorder before it is destroyed.
    recorder_->finish({pc.refreshes(), pc.ticks()});
    pc.useJournal(nullptr);
    recordFailed_ = recorder_->failed();
    recorder_.reset();
    keepShown_ = false;
}

void WebJournal::ReplayEnd::pump(platform::JournalPoint at, platform::Host& host,
                                 platform::HostEvents& target) {
    pc = &target;
    // Passing itself as the target brings the player's events back through this class's handlers,
    // which forward to the pc set just above.
    owner->player_->pump(at, host, *this);
}

bool WebJournal::ReplayEnd::skip(platform::JournalPoint at, bool successorDue) {
    return owner->player_->skip(at, successorDue);
}

void WebJournal::ReplayEnd::onQuit() {
    // The rest of the pump's actions, if any, are dropped with it.
    if (owner->replay_ != Replay::playing) return;
    // The other handlers test this through playing(), so it shuts them off at once. player_ stays
    // alive because replayError() still asks it.
    owner->replay_ = Replay::ended;
    owner->keepShown_ = false;
    owner->pc_->useJournal(nullptr);
}

} // namespace blockshift::app

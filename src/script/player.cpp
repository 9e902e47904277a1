#include "script/player.hpp"

#include <utility>

namespace blockshift::run {

namespace {
constexpr std::uint8_t kEscScan = 0x01;
// Actions read ahead while looking for the skips of one refresh: far more than a person can
// give in one seventieth of a second, and a bound on what a script can make the player hold.
constexpr std::size_t kLookahead = 1 << 16;
} // namespace

Player::Player(Script script, HostInput hostInput, bool stopAtEnd, Capture capture)
    : own_(std::move(script)), script_(own_), hostInput_(hostInput), stopAtEnd_(stopAtEnd),
      capture_(std::move(capture)) {}

Player::Player(std::unique_ptr<std::istream> in, HostInput hostInput, bool stopAtEnd,
               Capture capture)
    : in_(std::move(in)), reader_(std::make_unique<ScriptReader>(*in_)), script_(reader_->script()),
      hostInput_(hostInput), stopAtEnd_(stopAtEnd), capture_(std::move(capture)) {}

Player::~Player() = default;

bool Player::more() {
    if (next_ < script_.actions.size()) return true;
    if (!reader_) return false;
    script_.actions.clear();
    next_ = 0;
    // No further than the waits reach the point the PC is at: an action after them could not
    // be played yet. So waits are read as fast as they pass, and a refresh limit or the game's
    // end stops the reading of a script of nothing but waits, however long.
    while (script_.actions.empty() && reached(script_.endRefresh, reader_->ticks()) &&
           reader_->readLine()) {
    }
    return !script_.actions.empty();
}

bool Player::finished() {
    return !more() && (!reader_ || reader_->ended());
}

int Player::nextLine() {
    if (more()) return script_.actions[next_].line;
    if (!reader_) return 0;
    // Past the waits, a bounded look ahead: a script that goes on waiting for ever after the
    // game's end is read no further than this.
    for (std::size_t lines = 0; lines < kLookahead && script_.actions.empty(); ++lines)
        if (!reader_->readLine()) break;
    return script_.actions.empty() ? 0 : script_.actions.front().line;
}

std::string Player::error() const {
    if (!lookaheadError_.empty()) return lookaheadError_;
    return reader_ ? reader_->error() : std::string{};
}

std::string Player::warning() const {
    return reader_ ? reader_->warning() : std::string{};
}

void Player::readSkipsOf(std::uint64_t r) {
    if (!reader_) return;
    while (!reader_->ended() && script_.endRefresh <= r) {
        if (script_.actions.size() - next_ >= kLookahead) {
            lookaheadError_ = "line " + std::to_string(script_.actions.back().line) +
                              ": more than " + std::to_string(kLookahead) +
                              " commands wait at refresh " + std::to_string(r);
            return;
        }
        reader_->readLine();
    }
}

// A script read as it plays may turn out to be bad: the run ends before its line.
bool Player::stopped(platform::HostEvents& pc) {
    if (error().empty()) return false;
    pc.onQuit();
    return true;
}

void Player::Watcher::onKeyStroke(platform::KeyStroke key) {
    escapes = key.scan == kEscScan ? escapes + 1 : 0;
    if (escapes == 2) pc->onQuit();
}

// The pump after refresh R sees it first: the ticks of an action count from there.
bool Player::reached(std::uint64_t refresh, std::uint64_t tick) const {
    return at_.refreshes > refresh ||
           (at_.refreshes == refresh && at_.ticks - ticksAtRefresh_ >= tick);
}

void Player::pump(platform::JournalPoint at, platform::Host& host, platform::HostEvents& pc) {
    if (at.refreshes != at_.refreshes) {
        ticksAtRefresh_ = at.ticks;
        skipped_ = 0;
    }
    at_ = at;
    if (reader_)
        script_.skips.erase(script_.skips.begin(), script_.skips.lower_bound(at.refreshes));
    shiftHold_.release(pc);
    if (hostInput_ == HostInput::pass) {
        host.pump(pc);
    } else {
        watcher_.pc = &pc;
        host.pump(watcher_);
    }
    // At the limit the actions of this point still come, as with the host's own limit.
    if (at_.refreshes + skippedInAll_ >= slotLimit_) pc.onQuit();
    if (stopped(pc)) return;
    for (; more() && reached(script_.actions[next_].refresh, script_.actions[next_].tick); ++next_)
        play(script_.actions[next_], pc);
    if (stopped(pc)) return;
    if (stopAtEnd_ && finished() && reached(script_.endRefresh, script_.endTick)) pc.onQuit();
}

// The slots after refresh R are asked for between its pump and the next refresh. Past the slot
// limit a refresh is presented, so that the pump after it ends the run.
bool Player::skip(platform::JournalPoint at, bool) {
    readSkipsOf(at.refreshes);
    if (at.refreshes + skippedInAll_ >= slotLimit_) return false;
    const auto it = script_.skips.find(at.refreshes);
    if (it == script_.skips.end() || skipped_ >= it->second) return false;
    ++skipped_;
    ++skippedInAll_;
    return true;
}

void Player::play(const Action& a, platform::HostEvents& pc) {
    switch (a.kind) {
    case ActionKind::Key:
        if (a.key.held)
            shiftHold_.keyWithShift(a.key.stroke, a.key.held, pc);
        else
            pc.onKeyStroke(a.key.stroke);
        return;
    case ActionKind::Shift:
        shiftHold_.hold(a.shift, pc);
        return;
    case ActionKind::Move:
        pc.onMouseMoved(a.x, a.y);
        return;
    case ActionKind::ButtonDown:
        buttons_ = static_cast<std::uint8_t>(buttons_ | a.button);
        pc.onMouseButtons(buttons_);
        return;
    case ActionKind::ButtonUp:
        buttons_ = static_cast<std::uint8_t>(buttons_ & ~a.button);
        pc.onMouseButtons(buttons_);
        return;
    case ActionKind::Buttons:
        buttons_ = a.button;
        pc.onMouseButtons(buttons_);
        return;
    case ActionKind::Break:
        pc.onCtrlBreak();
        return;
    case ActionKind::Quit:
        pc.onQuit();
        return;
    case ActionKind::Shot:
    case ActionKind::Dump:
    case ActionKind::State:
        if (capture_) capture_(a, pc);
        return;
    }
}

} // namespace blockshift::run

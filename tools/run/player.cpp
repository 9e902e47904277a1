/*
 * Feeds a script's actions to the PC, pump by pump. Each pump records the point reached, passes on
 * or filters the host's own events, then plays the actions that have come due; next_ marks the
 * first one not yet played. Which refresh slots to drop is answered apart from this in skip, whose
 * count pump clears when the refresh changes.
 */
#include "run/player.hpp"

#include <utility>

namespace blockshift::run {

namespace {
constexpr std::uint8_t kEscScan = 0x01;
}

Player::Player(Script script, HostInput hostInput, bool stopAtEnd, Capture capture)
    : script_(std::move(script)), hostInput_(hostInput), stopAtEnd_(stopAtEnd),
      capture_(std::move(capture)) {}

void Player::Watcher::onKeyStroke(platform::KeyStroke key) {
    // Any other key starts the count again: Esc, a, Esc does nothing, while Esc, Esc quits.
    escapes = key.scan == kEscScan ? escapes + 1 : 0;
    if (escapes == 2) pc->onQuit();
}

// The pump after refresh R sees it first: the ticks of an action count from there.
bool Player::reached(std::uint64_t refresh, std::uint64_t tick) const {
    // Once a later refresh is reached the tick no longer matters: an action at refresh 5, tick 9
    // is played at the first pump of refresh 6 if 9 ticks never came.
    return at_.refreshes > refresh ||
           (at_.refreshes == refresh && at_.ticks - ticksAtRefresh_ >= tick);
}

void Player::pump(platform::JournalPoint at, platform::Host& host, platform::HostEvents& pc) {
    if (at.refreshes != at_.refreshes) {
        ticksAtRefresh_ = at.ticks;
        skipped_ = 0;
    }
    // Must be set before the actions are tried, since reached() compares against it.
    at_ = at;
    shiftHold_.release(pc);
    if (hostInput_ == HostInput::pass) {
        host.pump(pc);
    } else {
        watcher_.pc = &pc;
        host.pump(watcher_);
    }
    const auto& actions = script_.actions;
    // Stops at the first action not yet due, so the script must hold them in time order.
    for (; next_ < actions.size() && reached(actions[next_].refresh, actions[next_].tick); ++next_)
        play(actions[next_], pc);
    if (stopAtEnd_ && finished() && reached(script_.endRefresh, script_.endTick)) pc.onQuit();
}

// The slots after refresh R are asked for between its pump and the next refresh.
bool Player::skip(platform::JournalPoint at, bool) {
    const auto it = script_.skips.find(at.refreshes);
    // With 2 skips noted for a refresh this answers true twice, then false.
    if (it == script_.skips.end() || skipped_ >= it->second) return false;
    ++skipped_;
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
        // The PC is told the whole set of buttons held, not the change.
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

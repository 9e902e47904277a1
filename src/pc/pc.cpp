#include "pc/pc.hpp"

#include <algorithm>

#include "pc/journal.hpp"
#include "pc/pc_state.hpp"
#include "pc/schedule.hpp"

namespace blockshift::platform {

Pc::Pc(Host& host) : s_(std::make_unique<State>()), host_(host) {
    s_->origin = host_.now();
}

Pc::~Pc() {
    for (auto& h : s_->handles)
        if (h.open) host_.fileSystem().close(h.id, false);
}

// --- Interrupt vectors

Vector Pc::getVector(std::uint8_t number) {
    return s_->vectors[number];
}
void Pc::setVector(std::uint8_t number, Vector vector) {
    s_->vectors[number] = vector;
}

// --- Video

void Pc::setVideoMode(std::uint8_t mode) {
    s_->mode = mode;
    s_->frame.fill(0);
}
std::uint8_t Pc::videoMode() const {
    return s_->mode;
}
FrameBuffer& Pc::frameBuffer() {
    return s_->frame;
}
const FrameBuffer& Pc::frameBuffer() const {
    return s_->frame;
}
const DacPalette& Pc::dac() const {
    return s_->palette;
}

void Pc::useJournal(Journal* journal) {
    s_->journal = journal;
}

void Pc::watchPorts(PortWatcher watcher, void* context) {
    s_->portWatcher = watcher;
    s_->portWatcherContext = context;
}

void Pc::out(std::uint16_t port, std::uint8_t value) {
    State& s = *s_;
    if (s.portWatcher) s.portWatcher(s.portWatcherContext, port, value);
    if (port == kDacWriteIndex) {
        s.dacIndex = value;
        s.dacComponent = 0;
    } else if (port == kDacData) {
        // The DAC keeps six bits of each level; after blue the index moves on (255 wraps to 0).
        s.palette[s.dacIndex * 3u + s.dacComponent] = value & 0x3F;
        if (++s.dacComponent == 3) {
            s.dacComponent = 0;
            ++s.dacIndex;
        }
    }
}

// --- Time and the yield points

std::uint64_t Pc::refreshes() const {
    return s_->refreshes;
}
std::uint64_t Pc::ticks() const {
    return s_->ticks;
}

bool Pc::frozen() const {
    return s_->frozen;
}

namespace {

// A picture that has stayed as it is for longer than this (about 1.28 s, longer than the
// game clock's second of 18 ticks) makes a quiet spell: a running clock never does.
constexpr std::uint64_t kQuietRefreshes = 90;
// How late a picture that changes without input may come after a quiet spell's sleep: under
// 100 ms, with room for the machine waking late and for the catch-up.
constexpr std::uint64_t kQuietLateness = 94'000'000; // ns
// While the PC is frozen, a host that wakes on input is still pumped this often for its own
// upkeep (signals, the title's notices); one that cannot wait for input, once a refresh.
constexpr std::uint64_t kFrozenWake = 250'000'000;      // ns
constexpr std::uint64_t kFrozenPoll = 14'268'000;       // ns, about one refresh

// The host as a pump during a catch-up sees it: whatever input it has came after the items
// being run, so it waits for the pump of the first item due after the wake.
class NoInput final : public Host {
  public:
    explicit NoInput(Host& host) : host_(host) {}
    std::uint64_t now() override { return host_.now(); }
    void sleepUntil(std::uint64_t when) override { host_.sleepUntil(when); }
    void pump(HostEvents&) override {}
    bool hasMouse() const override { return host_.hasMouse(); }
    void present(const Frame& frame) override { host_.present(frame); }
    std::filesystem::path directory() const override { return host_.directory(); }
    FileSystem& fileSystem() override { return host_.fileSystem(); }

  private:
    Host& host_;
};

} // namespace

void Pc::present(bool show) {
    State& s = *s_;
    ++s.refreshes;
    if (!show) {
        s.looked = false;
        return;
    }
    const Frame frame(s.frame, s.palette, s.shown);
    host_.present(frame);
    s.looked = frame.looked();
    if (s.looked && frame.changes().any()) s.stillSince = s.refreshes;
}

// A latched click is reported by the polls of the frame after it and then expires, whether or
// not a poll saw it: a click made while nothing polls (a name being typed) never acts later.
void Pc::expireClickLatch() {
    State& s = *s_;
    if (s.unseenPresses && s.refreshes >= s.latchedAtRefresh + 2) {
        s.unseenPresses = 0;
        s.pressesSeen = false;
    }
}

void Pc::pumpHost(bool hostInput, std::uint64_t before) {
    State& s = *s_;
    s.pumpDue = false;
    s.hostEvent = false;
    if (hostInput) {
        s.inputWaits = false;
        host_.pumpOnlyBefore(before);
    }
    NoInput none(host_);
    Host& from = hostInput ? host_ : none;
    if (s.journal)
        s.journal->pump({s.refreshes, s.ticks}, from, *this);
    else
        from.pump(*this);
    if (s.quit) throw HostStop{};
    if (s.hostEvent) s.stillSince = s.refreshes;
}

// One step: either the host's events, pumped once before every due item, or exactly one due
// item, the earliest. The pump waits until the item is due, so that whatever came before a
// tick or a refresh is in the PC when it runs; the game receives its input in a step of its
// own, and the same inputs at the same points give the same run on every host.
bool Pc::yieldStep() {
    State& s = *s_;
    if (s.pressesSeen) {
        s.unseenPresses = 0;
        s.pressesSeen = false;
    }
    expireClickLatch();
    if (s.frozen) {
        // Only the host's own: no game input comes while it holds the PC, so no journal
        // notes or gives any; the pump that lets it go on is the last of the spell.
        host_.pump(*this);
        if (s.quit) throw HostStop{};
        if (s.frozen) return false;
        s.pumpDue = true;
    }
    const std::uint64_t elapsed = host_.now() - s.origin;
    const std::uint64_t tickDue = kTickSchedule.dueAt(s.ticks + 1);
    const std::uint64_t firstDue = std::min(tickDue, kRefreshSchedule.dueAt(s.refreshSlot + 1));
    if (firstDue > elapsed) return false;
    if (s.pumpDue) {
        pumpHost(firstDue > s.inputAt, s.origin + firstDue);
        if (s.hostEvent || s.frozen) return true;
    }
    for (;;) {
        const std::uint64_t refreshDue = kRefreshSchedule.dueAt(s.refreshSlot + 1);
        if (tickDue <= elapsed && tickDue <= refreshDue) {
            ++s.ticks;
            s.pumpDue = true;
            const Vector v = s.vectors[kTimerTickVector];
            if (v.handler) v.handler(v.context);
            return true;
        }
        if (refreshDue > elapsed) return false;
        ++s.refreshSlot;
        // Refreshes missed in a stall are gone, as on a monitor: a slot whose successor has
        // also come is skipped. A successor that came while the PC slept on purpose is none.
        const std::uint64_t successor = kRefreshSchedule.dueAt(s.refreshSlot + 1);
        const bool successorDue = successor <= elapsed && successor > s.sleptTo;
        if (s.journal ? s.journal->skip({s.refreshes, s.ticks}, successorDue) : successorDue)
            continue;
        s.pumpDue = true;
        // In a catch-up, a picture that the next refresh replaces at once is not shown; that
        // one shows all that changed since.
        present(successor > s.sleptTo);
        return true;
    }
}

bool Pc::quiet() const {
    const State& s = *s_;
    if (s.inputWaits || s.refreshes - s.stillSince <= kQuietRefreshes) return false;
    if (s.journal && s.journal->givesInput()) return false;
    // Drawn since the latest refresh: the next one shows something new.
    return !s.looked || !s.shown.differs(s.frame, s.palette);
}

void Pc::pause() {
    State& s = *s_;
    if (s.frozen) {
        if (host_.wakesOnInput())
            host_.sleepUntilInput(host_.now() + kFrozenWake);
        else
            host_.sleepUntil(host_.now() + kFrozenPoll);
        return;
    }
    const std::uint64_t tickDue = kTickSchedule.dueAt(s.ticks + 1);
    const std::uint64_t refreshDue = kRefreshSchedule.dueAt(s.refreshSlot + 1);
    // Input that has come goes to the game in the pump before the next item.
    if (!host_.wakesOnInput() || s.inputWaits) {
        host_.sleepUntil(s.origin + std::min(tickDue, refreshDue));
        return;
    }
    if (!quiet()) {
        // A tick waits for the refresh after it (at most 14.3 ms): what the game does on a
        // tick is shown at that refresh either way, the pump before the tick hands over what
        // came before it, and the wake-up between is saved.
        host_.sleepUntil(s.origin + refreshDue);
        return;
    }
    // Game code runs only after a tick or a refresh, and what it draws shows at the next
    // refresh: the earliest that can show something new is the next one if a tick comes
    // before it, else the one after.
    const std::uint64_t firstNew = s.refreshSlot + (tickDue < refreshDue ? 1 : 2);
    s.inputWaits =
        host_.sleepUntilInput(s.origin + kRefreshSchedule.dueAt(firstNew) + kQuietLateness);
    s.sleptTo = host_.now() - s.origin;
    if (s.inputWaits) s.inputAt = s.sleptTo;
}

void Pc::waitRetrace() {
    // A refresh that came since the last yield point and has not been presented yet is the
    // one this wait is for; a refresh that some yield point has presented never counts twice.
    const std::uint64_t before = s_->refreshes;
    for (;;) {
        if (!yieldStep())
            pause();
        else if (s_->refreshes != before)
            return;
    }
}

// The retrace has no length here: every yield point returns with the display drawing the
// picture, so "until bit 3 is 0" is always already true.
void Pc::waitDisplay() {}

void Pc::idle() {
    while (!yieldStep()) pause();
}

// --- Keyboard

bool Pc::keyAvailable() {
    return s_->keyCount > 0;
}

KeyStroke Pc::readKey() {
    State& s = *s_;
    if (s.keyCount == 0) return {};
    const KeyStroke key = s.keys[s.keyHead];
    s.keyHead = static_cast<std::uint8_t>((s.keyHead + 1) % s.keys.size());
    --s.keyCount;
    ++s.keysTaken;
    return key;
}

std::uint8_t Pc::shiftFlags() {
    return s_->shift;
}

void Pc::onKeyStroke(KeyStroke key) {
    State& s = *s_;
    if (s.frozen) return;
    s.hostEvent = true;
    if (s.keyCount == s.keys.size()) return; // a full buffer drops the new key (the BIOS beeps)
    s.keys[(s.keyHead + s.keyCount) % s.keys.size()] = key;
    ++s.keyCount;
    ++s.keysQueued;
}

void Pc::onShiftFlags(std::uint8_t flags) {
    if (s_->frozen) return;
    s_->shift = flags;
    s_->hostEvent = true;
}

std::uint64_t Pc::keyStrokesQueued() const {
    return s_->keysQueued;
}
std::uint64_t Pc::keyStrokesTaken() const {
    return s_->keysTaken;
}

void Pc::onCtrlBreak() {
    s_->hostEvent = true;
    const Vector v = s_->vectors[kCtrlBreakVector];
    if (v.handler) v.handler(v.context);
}

void Pc::onQuit() {
    s_->quit = true;
}

void Pc::onFreeze(bool frozen) {
    State& s = *s_;
    if (frozen == s.frozen) return;
    const std::uint64_t now = host_.now();
    if (frozen) {
        s.frozenAt = now;
    } else {
        // Every due time moves on by the time the PC stood still.
        s.origin += now - s.frozenAt;
        s.inputWaits = false;
    }
    s.frozen = frozen;
}

// --- Mouse driver

void Pc::clampMouse() {
    State& s = *s_;
    s.mouseX = static_cast<std::uint16_t>(std::clamp<int>(s.mouseX, s.minX, s.maxX));
    s.mouseY = static_cast<std::uint16_t>(std::clamp<int>(s.mouseY, s.minY, s.maxY));
}

void Pc::onMouseMoved(int x, int y) {
    State& s = *s_;
    if (s.frozen) return;
    s.hostEvent = true;
    s.mouseX = static_cast<std::uint16_t>(std::clamp<int>(x, s.minX, s.maxX));
    s.mouseY = static_cast<std::uint16_t>(std::clamp<int>(y, s.minY, s.maxY));
}

void Pc::onMouseButtons(std::uint8_t buttons) {
    State& s = *s_;
    if (s.frozen) return;
    s.hostEvent = true;
    const auto now = static_cast<std::uint8_t>(buttons & 3);
    const auto pressed = static_cast<std::uint8_t>(now & ~s.buttons);
    if (pressed) {
        s.unseenPresses = static_cast<std::uint8_t>(s.unseenPresses | pressed);
        s.latchedAtRefresh = s.refreshes;
    }
    s.buttons = now;
}

std::uint16_t Pc::mouseReset() {
    if (!host_.hasMouse()) return 0;
    State& s = *s_;
    // The driver's defaults: the whole screen, the pointer in the middle.
    s.minX = 0;
    s.maxX = kScreenWidth - 1;
    s.minY = 0;
    s.maxY = kScreenHeight - 1;
    s.mouseX = kScreenWidth / 2;
    s.mouseY = kScreenHeight / 2;
    s.unseenPresses = 0;
    s.pressesSeen = false;
    return 0xFFFF;
}

void Pc::mouseHideCursor() {}

void Pc::mouseState(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons) {
    if (!host_.hasMouse()) {
        x = y = buttons = 0;
        return;
    }
    expireClickLatch();
    x = s_->mouseX;
    y = s_->mouseY;
    buttons = s_->buttons | s_->unseenPresses;
    if (s_->unseenPresses) s_->pressesSeen = true;
}

void Pc::mouseSetPosition(std::uint16_t x, std::uint16_t y) {
    if (!host_.hasMouse()) return;
    s_->mouseX = x;
    s_->mouseY = y;
    clampMouse();
}

// The driver takes the two limits in either order.
void Pc::mouseHorizontalRange(std::uint16_t min, std::uint16_t max) {
    if (!host_.hasMouse()) return;
    s_->minX = std::min(min, max);
    s_->maxX = std::max(min, max);
    clampMouse();
}

void Pc::mouseVerticalRange(std::uint16_t min, std::uint16_t max) {
    if (!host_.hasMouse()) return;
    s_->minY = std::min(min, max);
    s_->maxY = std::max(min, max);
    clampMouse();
}

} // namespace blockshift::platform

#include "script/recorder.hpp"

#include <algorithm>

#include "data/types.hpp"
#include "script/keys.hpp"

namespace blockshift::run {

namespace {
// Timer ticks run in every stall, so they keep real time: 9 are about half a second.
constexpr std::uint64_t kFlushTicks = 9;
} // namespace

Recorder::Recorder(Sink sink, const std::string& header) : sink_(std::move(sink)) {
    tee_.recorder = this;
    pending_ = "# " + header + '\n';
    flush();
}

Recorder::Recorder(std::ostream& out, const std::string& header)
    : Recorder(
          [&out](std::string_view lines) {
              out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
              out.flush();
              return static_cast<bool>(out);
          },
          header) {}

void Recorder::pump(platform::JournalPoint at, platform::Host& host, platform::HostEvents& pc) {
    writeSkips();
    if (at.refreshes != at_.refreshes) ticksAtRefresh_ = at.ticks;
    at_ = at;
    tee_.pc = &pc;
    host.pump(tee_);
    if (!pending_.empty() && at.ticks >= flushedAtTick_ + kFlushTicks) flush();
}

bool Recorder::skip(platform::JournalPoint, bool successorDue) {
    if (successorDue) ++skips_;
    return successorDue;
}

void Recorder::finish(platform::JournalPoint at) {
    writeSkips();
    if (at.refreshes != at_.refreshes) ticksAtRefresh_ = at.ticks;
    write(at, "# the end");
    flush();
}

// Skips are counted until the next pump, which comes after the refresh that ends the stall:
// they belong before the wait for it.
void Recorder::writeSkips() {
    if (skips_ == 0) return;
    write(at_, "skip " + std::to_string(skips_));
    skips_ = 0;
}

void Recorder::write(platform::JournalPoint at, const std::string& line) {
    if (at.refreshes > writtenRefresh_) {
        pending_ += "wait " + std::to_string(at.refreshes - writtenRefresh_) + '\n';
        writtenRefresh_ = at.refreshes;
        writtenTicks_ = ticksAtRefresh_;
    }
    if (at.ticks > writtenTicks_) {
        const std::uint64_t n = at.ticks - writtenTicks_;
        pending_ += "wait " + std::to_string(n) + (n == 1 ? " tick\n" : " ticks\n");
        writtenTicks_ = at.ticks;
    }
    pending_ += line;
    pending_ += '\n';
}

// Whole lines only, so that a recording cut off by a crash ends at the end of a line.
void Recorder::flush() {
    if (!failed_ && !pending_.empty()) failed_ = !sink_(pending_);
    pending_.clear();
    flushedAtTick_ = at_.ticks;
}

void Recorder::Tee::onKeyStroke(platform::KeyStroke key) {
    const std::string name = keyName(key);
    std::string line = "key " + name;
    if (name.starts_with("0x") && key.ch > 0x20 && key.ch < 0x7F)
        line += std::string("  # ") + static_cast<char>(key.ch);
    recorder->write(recorder->at_, line);
    pc->onKeyStroke(key);
}

void Recorder::Tee::onShiftFlags(std::uint8_t flags) {
    recorder->write(recorder->at_, "shift " + shiftFlagsName(flags));
    pc->onShiftFlags(flags);
}

// Outside the screen the driver would clamp it to its range, which lies within the screen.
void Recorder::Tee::onMouseMoved(int x, int y) {
    const int sx = std::clamp(x, 0, static_cast<int>(kScreenWidth) - 1);
    const int sy = std::clamp(y, 0, static_cast<int>(kScreenHeight) - 1);
    recorder->write(recorder->at_, "move " + std::to_string(sx) + " " + std::to_string(sy));
    pc->onMouseMoved(x, y);
}

// The driver knows the left and the right button only.
void Recorder::Tee::onMouseButtons(std::uint8_t buttons) {
    const auto held = static_cast<std::uint8_t>(buttons & 3);
    const auto changed = static_cast<std::uint8_t>(held ^ recorder->buttons_);
    if (changed == 1 || changed == 2)
        recorder->write(recorder->at_, std::string(held & changed ? "down " : "up ") +
                                           namesOfBits(changed, kButtonNames));
    else
        recorder->write(recorder->at_, "buttons " + namesOfBits(held, kButtonNames));
    recorder->buttons_ = held;
    pc->onMouseButtons(buttons);
}

void Recorder::Tee::onCtrlBreak() {
    recorder->write(recorder->at_, "break");
    pc->onCtrlBreak();
}

void Recorder::Tee::onQuit() {
    recorder->write(recorder->at_, "quit");
    recorder->flush();
    pc->onQuit();
}

} // namespace blockshift::run

#pragma once
// Records what the PC's yield steps are given as a run script, as the program runs: the host's
// events at the refresh and tick after which they came, and the refresh slots a stall
// skipped. The script is flushed within about half a second of game time after each line and
// at every quit, so a crash keeps what came before.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "pc/journal.hpp"

namespace blockshift::run {

class Recorder : public platform::Journal {
  public:
    // Stores whole lines, all or nothing: false when they could not be stored, after which the
    // recorder writes no more (a recording with a gap would replay another game).
    using Sink = std::function<bool(std::string_view lines)>;

    // `header` becomes the first line, a comment.
    Recorder(Sink sink, const std::string& header);
    Recorder(std::ostream& out, const std::string& header);

    void pump(platform::JournalPoint at, platform::Host& host, platform::HostEvents& pc) override;
    bool skip(platform::JournalPoint at, bool successorDue) override;

    // At the program's end, at `at`: brings the script up to there and flushes it.
    void finish(platform::JournalPoint at);
    // A write has failed (the disk is full, say): the recording is incomplete.
    bool failed() const { return failed_; }

  private:
    // Passes the host's events on to the PC and writes each down.
    class Tee : public platform::HostEvents {
      public:
        Recorder* recorder = nullptr;
        platform::HostEvents* pc = nullptr;
        void onKeyStroke(platform::KeyStroke key) override;
        void onShiftFlags(std::uint8_t flags) override;
        void onMouseMoved(int x, int y) override;
        void onMouseButtons(std::uint8_t buttons) override;
        void onCtrlBreak() override;
        void onQuit() override;
        // Not written down: the timeline goes on after it as if no time had passed.
        void onFreeze(bool frozen) override { pc->onFreeze(frozen); }
        std::uint64_t keyStrokesQueued() const override { return pc->keyStrokesQueued(); }
        std::uint64_t keyStrokesTaken() const override { return pc->keyStrokesTaken(); }
    };

    void write(platform::JournalPoint at, const std::string& line);
    void writeSkips();
    void flush();

    Sink sink_;
    bool failed_ = false;
    Tee tee_;
    platform::JournalPoint at_{};      // of the current pump
    std::uint64_t ticksAtRefresh_ = 0; // the tick count when the latest refresh was presented
    std::uint64_t writtenRefresh_ = 0; // where the script's waits have got to
    std::uint64_t writtenTicks_ = 0;
    std::uint64_t skips_ = 0;  // not yet written, after the pump at `at_`
    std::uint8_t buttons_ = 0; // as the script has them held
    std::string pending_;      // lines not yet flushed
    std::uint64_t flushedAtTick_ = 0;
};

} // namespace blockshift::run

#pragma once
// Plays a run script (a recording, or one written by hand) into the PC as its journal: each
// action at the pump of its refresh and tick, the skipped refresh slots where the script has
// them and nowhere else, on any host.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/journal.hpp"
#include "platform/shift_hold.hpp"
#include "run/script.hpp"

namespace blockshift::run {

class Player : public platform::Journal {
  public:
    enum class HostInput {
        pass,  // the host's own events go on to the PC (the headless host's scheduled input)
        watch, // the player's input is ignored but for the window's closing and Esc twice
    };
    // Called with the Shot, Dump and State actions; without it they are left out.
    using Capture = std::function<void(const Action&, platform::HostEvents& pc)>;

    // `stopAtEnd`: the host is told to quit at the end of the script, as at a refresh limit.
    Player(Script script, HostInput hostInput, bool stopAtEnd, Capture capture = {});

    void pump(platform::JournalPoint at, platform::Host& host, platform::HostEvents& pc) override;
    bool skip(platform::JournalPoint at, bool successorDue) override;
    bool givesInput() const override { return true; }

    // Every action has been played.
    bool finished() const { return next_ == script_.actions.size(); }

  private:
    // The host's events while watching: only a quit, and two Esc keys in a row, get through.
    class Watcher : public platform::HostEvents {
      public:
        platform::HostEvents* pc = nullptr;
        int escapes = 0;
        void onKeyStroke(platform::KeyStroke key) override;
        void onShiftFlags(std::uint8_t) override {}
        void onMouseMoved(int, int) override {}
        void onMouseButtons(std::uint8_t) override {}
        void onCtrlBreak() override {}
        void onQuit() override { pc->onQuit(); }
        std::uint64_t keyStrokesQueued() const override { return pc->keyStrokesQueued(); }
        std::uint64_t keyStrokesTaken() const override { return pc->keyStrokesTaken(); }
    };

    bool reached(std::uint64_t refresh, std::uint64_t tick) const;
    void play(const Action& a, platform::HostEvents& pc);

    Script script_;
    HostInput hostInput_;
    bool stopAtEnd_;
    Capture capture_;
    Watcher watcher_;
    std::size_t next_ = 0;
    platform::JournalPoint at_{};
    std::uint64_t ticksAtRefresh_ = 0; // the tick count when the latest refresh was presented
    std::uint64_t skipped_ = 0;        // refresh slots skipped since then
    std::uint8_t buttons_ = 0;         // the mouse buttons the script holds down
    platform::ShiftHold shiftHold_;
};

} // namespace blockshift::run

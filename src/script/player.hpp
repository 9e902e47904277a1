#pragma once
// Plays a run script (a recording, or one written by hand) into the PC as its journal: each
// action at the pump of its refresh and tick, the skipped refresh slots where the script has
// them and nowhere else, on any host.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "pc/journal.hpp"
#include "pc/shift_hold.hpp"
#include "script/script.hpp"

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
    // Reads the script from `in` as it plays. A line that is no command (which a script read
    // beforehand cannot have) stops the run, and error() names it.
    Player(std::unique_ptr<std::istream> in, HostInput hostInput, bool stopAtEnd,
           Capture capture = {});
    ~Player() override;

    void pump(platform::JournalPoint at, platform::Host& host, platform::HostEvents& pc) override;
    bool skip(platform::JournalPoint at, bool successorDue) override;
    bool givesInput() const override { return true; }

    // The host is told to quit once `slots` refresh slots have passed, presented or skipped: a
    // stall in the script counts, so that no skip can hold the run for ever.
    void limitSlots(std::uint64_t slots) { slotLimit_ = slots; }

    // Every action has been played (reading ahead in a script that is read as it plays).
    bool finished();
    // The script line of the next action not played yet, 0 when there is none.
    int nextLine();
    // What stopped a script read as it plays: "line N: ..." or "read error: ...".
    std::string error() const;
    // The warning about a cut last line, once the player has read that far.
    std::string warning() const;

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
        // The controls card stops a replay's time as it stops a game's.
        void onFreeze(bool frozen) override { pc->onFreeze(frozen); }
        std::uint64_t keyStrokesQueued() const override { return pc->keyStrokesQueued(); }
        std::uint64_t keyStrokesTaken() const override { return pc->keyStrokesTaken(); }
    };

    bool reached(std::uint64_t refresh, std::uint64_t tick) const;
    void play(const Action& a, platform::HostEvents& pc);
    // Whether an action is ready to be looked at, reading on when the script is read as it
    // plays; actions played are dropped as more are read.
    bool more();
    // Reads on until the skips of refresh `r` are all known.
    void readSkipsOf(std::uint64_t r);
    bool stopped(platform::HostEvents& pc);

    Script own_;
    std::unique_ptr<std::istream> in_;
    std::unique_ptr<ScriptReader> reader_;
    Script& script_;
    std::string lookaheadError_;
    std::uint64_t slotLimit_ = ~std::uint64_t{0};
    std::uint64_t skippedInAll_ = 0;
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

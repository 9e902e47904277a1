#pragma once
// Recordings in the page, in the run-script language of the desktop's --record and --replay:
// a recording kept in memory from the program's start until the player stops it, or a script
// played into the PC from the start, after which the player's own input takes over.
#include <memory>
#include <sstream>
#include <string>

#include "data/types.hpp"
#include "pc/journal.hpp"
#include "script/player.hpp"
#include "script/recorder.hpp"

namespace blockshift::platform {
class Pc;
}

namespace blockshift::app {

class WebJournal {
  public:
    enum class Replay { none, playing, ended };

    // Before the PC exists. A script that cannot be read gives false and "line N: what".
    bool startRecording();
    bool startReplay(const std::string& script, std::string& error);
    // Whether the script was recorded without a mouse (--no-mouse): the host then has none.
    bool replayWithoutMouse() const { return noMouse_; }
    void attach(platform::Pc& pc);

    // At every refresh, with the frame about to be shown.
    void refreshed(const FrameBuffer& frame);

    bool recording() const { return recorder_ != nullptr; }
    // Ends the recording where the PC's time stands and detaches it; its text stays.
    void stopRecording(platform::Pc& pc);
    const std::string& recordedText();

    Replay replay() const { return replay_; }
    // The last picture presented: at a recording's end, or at the end of the replayed script.
    const FrameBuffer& lastShown() const { return shown_; }

  private:
    // The player's events pass on to the PC; its quit at the script's end instead hands the
    // PC back to the host's input.
    class ReplayEnd : public platform::Journal, public platform::HostEvents {
      public:
        WebJournal* owner = nullptr;
        platform::HostEvents* pc = nullptr;
        void pump(platform::JournalPoint at, platform::Host& host,
                  platform::HostEvents& target) override;
        bool skip(platform::JournalPoint at, bool successorDue) override;
        void onKeyStroke(platform::KeyStroke key) override { pc->onKeyStroke(key); }
        void onShiftFlags(std::uint8_t flags) override { pc->onShiftFlags(flags); }
        void onMouseMoved(int x, int y) override { pc->onMouseMoved(x, y); }
        void onMouseButtons(std::uint8_t buttons) override { pc->onMouseButtons(buttons); }
        void onCtrlBreak() override { pc->onCtrlBreak(); }
        void onQuit() override;
        void onFreeze(bool frozen) override { pc->onFreeze(frozen); }
        std::uint64_t keyStrokesQueued() const override { return pc->keyStrokesQueued(); }
        std::uint64_t keyStrokesTaken() const override { return pc->keyStrokesTaken(); }
    };

    std::ostringstream out_;
    std::string text_;
    std::unique_ptr<run::Recorder> recorder_;
    std::unique_ptr<run::Player> player_;
    ReplayEnd replayEnd_;
    platform::Pc* pc_ = nullptr;
    Replay replay_ = Replay::none;
    bool noMouse_ = false;
    bool keepShown_ = false;
    FrameBuffer shown_{};
};

} // namespace blockshift::app

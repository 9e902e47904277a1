#pragma once
// Recordings in the page, in the run-script language of the desktop's --record and --replay:
// a recording handed to the page as it is made, from the program's start until the player
// stops it, or a script played into the PC from the start, after which the player's own input
// takes over. Neither lies in the program's memory whole.
#include <memory>
#include <string>

#include "data/types.hpp"
#include "pc/journal.hpp"
#include "script/player.hpp"
#include "script/recorder.hpp"
#include "script_pieces.hpp"

namespace blockshift::platform {
class Pc;
}

namespace blockshift::app {

class WebJournal {
  public:
    enum class Replay { none, playing, ended };

    // Before the PC exists. The recording goes to `sink` a few lines at a time (about twice a
    // second of game time, and at its end), as the desktop's goes to its file.
    void startRecording(run::Recorder::Sink sink);
    // The script is read through `read` twice: checked whole now (one that cannot be played
    // gives false and "line N: what"), then as it plays.
    bool startReplay(const ScriptPieces::Read& read, std::string& error);
    // Whether the script was recorded without a mouse (--no-mouse): the host then has none.
    bool replayWithoutMouse() const { return noMouse_; }
    void attach(platform::Pc& pc);

    // At every refresh, with the frame about to be shown.
    void refreshed(const FrameBuffer& frame);

    bool recording() const { return recorder_ != nullptr; }
    // Ends the recording where the PC's time stands, hands its last lines to the sink and
    // detaches it.
    void stopRecording(platform::Pc& pc);
    // Whether the sink refused lines, after which the recording stopped there.
    bool recordingFailed() const { return recordFailed_; }

    // Ended: by the script's end, by a quit (the script's own, the player's Esc twice), or by
    // a line that cannot be played, which replayError() names.
    Replay replay() const { return replay_; }
    // "line N: ..." of the line that stopped a replay before its script's end; empty when
    // none did.
    std::string replayError() const { return player_ ? player_->error() : std::string{}; }
    // The last picture presented: at a recording's end, or at the end of the replayed script.
    const FrameBuffer& lastShown() const { return shown_; }

  private:
    // The player's events pass on to the PC while the replay lasts; its quit instead hands the
    // PC back to the host's input. The page's program has no window to close, and the host's
    // stop would end it where nothing in the page catches it.
    class ReplayEnd : public platform::Journal, public platform::HostEvents {
      public:
        WebJournal* owner = nullptr;
        platform::HostEvents* pc = nullptr;
        void pump(platform::JournalPoint at, platform::Host& host,
                  platform::HostEvents& target) override;
        bool skip(platform::JournalPoint at, bool successorDue) override;
        void onKeyStroke(platform::KeyStroke key) override {
            if (playing()) pc->onKeyStroke(key);
        }
        void onShiftFlags(std::uint8_t flags) override {
            if (playing()) pc->onShiftFlags(flags);
        }
        void onMouseMoved(int x, int y) override {
            if (playing()) pc->onMouseMoved(x, y);
        }
        void onMouseButtons(std::uint8_t buttons) override {
            if (playing()) pc->onMouseButtons(buttons);
        }
        void onCtrlBreak() override {
            if (playing()) pc->onCtrlBreak();
        }
        void onQuit() override;
        void onFreeze(bool frozen) override { pc->onFreeze(frozen); }
        std::uint64_t keyStrokesQueued() const override { return pc->keyStrokesQueued(); }
        std::uint64_t keyStrokesTaken() const override { return pc->keyStrokesTaken(); }

      private:
        bool playing() const { return owner->replay_ == Replay::playing; }
    };

    std::unique_ptr<run::Recorder> recorder_;
    bool recordFailed_ = false;
    std::unique_ptr<run::Player> player_;
    ReplayEnd replayEnd_;
    platform::Pc* pc_ = nullptr;
    Replay replay_ = Replay::none;
    bool noMouse_ = false;
    bool keepShown_ = false;
    FrameBuffer shown_{};
};

} // namespace blockshift::app

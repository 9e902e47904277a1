#pragma once
// What --record and --replay add to a game in a window, on every system: the journal its PC
// goes through, a recorder writing the game's input to a file made new, or a player feeding it
// back from one. The recording's file is the system's (RecordingOutput); the replay is read
// through the safe file layer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/common/native_files.hpp"
#include "options.hpp"
#include "script/player.hpp"
#include "script/recorder.hpp"

namespace blockshift {
struct Game;
namespace platform {
class Pc;
} // namespace platform
} // namespace blockshift

namespace blockshift::app {

// The file a recording goes into: made exclusively (never a file that is there, nor through a
// link), written whole lines at a time, and cut back to its last whole line when a write fails.
class RecordingOutput {
  public:
    virtual ~RecordingOutput() = default;
    // False with the line to print: "FILE exists already; record into a new file", or the
    // system's reason.
    virtual bool create(const std::filesystem::path& file, std::string& error) = 0;
    // All of `lines` or none; the first failure prints a warning on standard error.
    virtual bool append(std::string_view lines) = 0;
    // False with the reason printed when the close reported a failed write.
    virtual bool close() = 0;
};

// How much of a recording is checked before the window opens: one of the size the page takes,
// in a moment's reading; a longer one is checked as it plays, so that even days of play start
// at once.
constexpr std::uint64_t kReplayCheckBytes = 4 << 20;

class Journaling {
  public:
    explicit Journaling(RecordingOutput& recording) : recording_(recording) {}
    // Before the window opens: checks the recording to replay (its first kReplayCheckBytes),
    // or creates the file to record into. False with the line to print; a damaged recording
    // names its line.
    bool prepare(const Options& options, std::string& error);
    // Before the program starts.
    void attach(platform::Pc& pc, bool mouse);
    // After the program has ended, however it did, or as the session ends. Only once.
    void finish(const platform::Pc& pc);

  private:
    RecordingOutput& recording_;
    std::filesystem::path recordFile_;
    std::unique_ptr<run::Recorder> recorder_;
    std::unique_ptr<platform::native::InputStream> replay_;
    std::string replayName_; // of a replay that was not checked to its end
    std::unique_ptr<run::Player> player_;
    bool finished_ = false;
};

// For the tests of recordings: with BLOCKSHIFT_END_CAPTURE=PREFIX in the environment, the
// game's state at its end goes to PREFIX.json as the runner's `state` writes it, and the
// window's last picture to PREFIX.png as its `shot` does (through `screenshot`, the host's,
// which returns the reason it failed or "").
void writeEndCapture(const Game& game, const platform::Pc& pc,
                     const std::function<std::string(const std::filesystem::path&)>& screenshot);

} // namespace blockshift::app

#pragma once
// What --record and --replay add to a game in the window: the journal its PC goes through,
// a recorder writing the game's input to a file, or a player feeding it back from one.
#include <filesystem>
#include <memory>
#include <string>

#include "options.hpp"
#include "hosts/posix/open_file.hpp"
#include "recording_file.hpp"
#include "script/player.hpp"
#include "script/recorder.hpp"
#include "script/script.hpp"

namespace blockshift {
struct Game;
namespace platform {
class Pc;
namespace sdl {
class SdlHost;
}
} // namespace platform
} // namespace blockshift

namespace blockshift::app {

class Journaling {
  public:
    // Before the window opens: reads the recording to replay, or creates the file to record
    // into. False with the line to print; a damaged recording names its line.
    bool prepare(const Options& options, std::string& error);
    // Before the program starts.
    void attach(platform::Pc& pc, bool mouse);
    // After the program has ended, however it did.
    void finish(const platform::Pc& pc);

  private:
    std::filesystem::path recordFile_;
    RecordingFile recording_;
    std::unique_ptr<run::Recorder> recorder_;
    std::unique_ptr<platform::posix::FdInput> replay_;
    std::unique_ptr<run::Player> player_;
};

// For the tests of recordings: with BLOCKSHIFT_END_CAPTURE=PREFIX in the environment, the
// game's state at its end goes to PREFIX.json as the runner's `state` writes it, and the
// window's last picture to PREFIX.png as its `shot` does.
void writeEndCapture(const Game& game, const platform::Pc& pc, platform::sdl::SdlHost& host);

} // namespace blockshift::app

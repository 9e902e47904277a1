#pragma once
// What --record and --replay add to the Windows game, as on the desktop: the journal its PC
// goes through, a recorder writing the game's input to a file made new, or a player feeding it
// back from one.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "options.hpp"
#include "script/player.hpp"
#include "script/recorder.hpp"

namespace blockshift {
struct Game;
namespace platform {
class Pc;
namespace win32 {
class Win32Host;
}
} // namespace platform
} // namespace blockshift

namespace blockshift::app::windows {

// A recording's file: made exclusively (never a file that is there, nor through a link or
// junction), written whole lines at a time; when a write fails the file is cut back to its
// last whole line, so that it replays up to there.
class RecordingFile {
  public:
    RecordingFile() = default;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    ~RecordingFile();
    bool create(const std::filesystem::path& file, std::string& error);
    bool append(std::string_view lines);
    bool close();

  private:
    std::filesystem::path file_;
    void* handle_ = nullptr; // HANDLE
    long long written_ = 0;
    bool failed_ = false;
};

class Journaling {
  public:
    bool prepare(const Options& options, std::string& error);
    void attach(platform::Pc& pc, bool mouse);
    // After the program has ended, however it did, or as the session ends. Only once.
    void finish(const platform::Pc& pc);

  private:
    std::filesystem::path recordFile_;
    RecordingFile recording_;
    std::unique_ptr<run::Recorder> recorder_;
    std::string replayText_;
    std::unique_ptr<run::Player> player_;
    bool finished_ = false;
};

// For the tests of recordings, as on the desktop: with BLOCKSHIFT_END_CAPTURE=PREFIX the state
// at the end goes to PREFIX.json and the window's last picture to PREFIX.png.
void writeEndCapture(const Game& game, const platform::Pc& pc, platform::win32::Win32Host& host);

} // namespace blockshift::app::windows

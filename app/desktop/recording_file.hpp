#pragma once
// The file a recording goes into: made exclusively (never a file that is there, nor through a
// link), and written whole lines at a time. When a write fails (a full disk, a file size limit)
// the file is cut back to the end of its last whole line, so that it replays up to there, and
// the player is told at once, not only when the game ends.
#include <filesystem>
#include <string>
#include <string_view>

#include "hosts/posix/open_file.hpp"
#include "journaling.hpp"

namespace blockshift::app {

class RecordingFile final : public RecordingOutput {
  public:
    // False with the line to print: "FILE exists already; record into a new file", or the
    // system's reason.
    bool create(const std::filesystem::path& file, std::string& error) override;
    // All of `lines` or none; the first failure prints a warning on standard error.
    bool append(std::string_view lines) override;
    bool failed() const { return failed_; }
    // False with the reason printed when the close reported a failed write.
    bool close() override;

  private:
    std::filesystem::path file_;
    platform::posix::Fd fd_;
    long long written_ = 0; // bytes of whole lines in the file
    bool failed_ = false;
};

} // namespace blockshift::app

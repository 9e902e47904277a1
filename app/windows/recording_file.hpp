#pragma once
// The file a recording goes into on Windows, for the journaling the Windows game shares with
// the desktop (app/common/journaling.hpp).
#include <filesystem>
#include <string>
#include <string_view>

#include "journaling.hpp"

namespace blockshift::app::windows {

// A recording's file: made exclusively (never a file that is there, nor through a link or
// junction), written whole lines at a time; when a write fails the file is cut back to its
// last whole line, so that it replays up to there.
class RecordingFile final : public RecordingOutput {
  public:
    RecordingFile() = default;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    ~RecordingFile() override;
    bool create(const std::filesystem::path& file, std::string& error) override;
    bool append(std::string_view lines) override;
    bool close() override;

  private:
    std::filesystem::path file_;
    void* handle_ = nullptr; // HANDLE
    long long written_ = 0;
    bool failed_ = false;
};

} // namespace blockshift::app::windows

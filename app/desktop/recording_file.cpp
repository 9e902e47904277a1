/*
 * Keeps a recording replayable by counting the bytes of its complete appends: after a failed write
 * the file is cut back to that count and later appends are refused. Until create has succeeded,
 * append only returns false.
 */
#include "recording_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace blockshift::app {

bool RecordingFile::create(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    bool taken = false;
    fd_ = platform::posix::createNew(file, error, &taken);
    if (taken) error = file.string() + " exists already; record into a new file";
    return static_cast<bool>(fd_);
}

bool RecordingFile::append(std::string_view lines) {
    if (failed_ || !fd_) return false;
    if (platform::posix::writeAll(fd_.get(), lines.data(), lines.size())) {
        written_ += static_cast<long long>(lines.size());
        return true;
    }
    // Kept before ftruncate, which may change errno and so the reason printed.
    const int why = errno;
    failed_ = true;
    // What part of the lines reached the disk goes again.
    const bool cut = ::ftruncate(fd_.get(), static_cast<off_t>(written_)) == 0;
    std::fprintf(stderr,
                 "blockshift: warning: the recording in %s stops here: %s%s; it replays up to "
                 "this point\n",
                 file_.string().c_str(), std::strerror(why),
                 cut ? "" : " (and its last line could not be cut off)");
    return false;
}

bool RecordingFile::close() {
    if (!fd_) return !failed_;
    // A failed append has already printed its warning, so closing after one returns false without
    // a second message.
    if (fd_.close() || failed_) return !failed_;
    std::fprintf(stderr, "blockshift: warning: the recording in %s may be incomplete: %s\n",
                 file_.string().c_str(), std::strerror(errno));
    return false;
}

} // namespace blockshift::app

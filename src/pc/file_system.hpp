#pragma once
// The host's disk as the PC model's DOS files use it. The PC model has already turned the
// DOS name into a host path; a file system only reads, and replaces files whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace blockshift::platform {

// Why openForReading failed.
constexpr int kNoRegularFile = -1; // missing, or a folder, pipe or device
constexpr int kOpenRefused = -2;   // a regular file that may not be read, or no id free

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Returns an id of 0 or more, or one of the failures above. What is opened is checked to
    // be a regular file, and nothing the name may lead to can make the open wait.
    virtual int openForReading(const std::filesystem::path& file) = 0;
    // Starts replacing `file`, which need not exist: the bytes go to a new temporary file in
    // the same folder and reach `file` only on a committed close. Returns an id, or -1, also
    // when `file` exists read-only (DOS's read-only attribute: no write permission for its
    // owner), or is one this process may not write.
    virtual int beginReplace(const std::filesystem::path& file) = 0;
    // Up to `count` bytes: the number read (0 at the end of the file), or -1 on an error.
    virtual long read(int id, std::uint8_t* dst, std::size_t count) = 0;
    // True only when all `count` bytes were stored.
    virtual bool write(int id, const std::uint8_t* src, std::size_t count) = 0;
    // Ends the use of `id`. A replacement with `commit` is flushed to the disk and renamed
    // over its file; without `commit`, or when that fails, the temporary file is removed and
    // the old file stays as it was. Returns false when a commit failed.
    virtual bool close(int id, bool commit) = 0;
    // Removes the temporary files that replacements in `folder` left behind when their
    // process ended before the close; a file that another process is still writing, and one
    // that is not a replacement's, stay. Acts once per folder; called before every use of it.
    virtual void removeStaleTemporaries(const std::filesystem::path& folder) { (void)folder; }
};

// Standard C++ only: buffered stdio and std::filesystem::rename, flushed but without a sync
// to the disk. For hosts that have nothing better and run one program per folder: it cannot
// see whether another process still writes a temporary file, so it removes them all, and it
// cannot open without the risk of waiting, so it checks the name just before the open.
FileSystem& standardFileSystem();

} // namespace blockshift::platform

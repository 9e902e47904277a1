#pragma once
// The host's disk as the PC model's DOS files use it. The PC model has already turned the
// DOS name into a host path; a file system only reads, and replaces files whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace blockshift::platform {

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Returns an id of 0 or more, or -1 when the file cannot be opened.
    virtual int openForReading(const std::filesystem::path& file) = 0;
    // Starts replacing `file`, which need not exist: the bytes go to a new temporary file in
    // the same folder and reach `file` only on a committed close. Returns an id or -1.
    virtual int beginReplace(const std::filesystem::path& file) = 0;
    // Up to `count` bytes: the number read (0 at the end of the file), or -1 on an error.
    virtual long read(int id, std::uint8_t* dst, std::size_t count) = 0;
    // True only when all `count` bytes were stored.
    virtual bool write(int id, const std::uint8_t* src, std::size_t count) = 0;
    // Ends the use of `id`. A replacement with `commit` is flushed to the disk and renamed
    // over its file; without `commit`, or when that fails, the temporary file is removed and
    // the old file stays as it was. Returns false when a commit failed.
    virtual bool close(int id, bool commit) = 0;
};

// Standard C++ only: buffered stdio and std::filesystem::rename, flushed but without a sync
// to the disk. For hosts that have nothing better.
FileSystem& standardFileSystem();

} // namespace blockshift::platform

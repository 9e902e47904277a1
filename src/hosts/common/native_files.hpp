#pragma once
// The safe file layer of the system the program is built for, with one set of guarantees
// whatever that is: a file named from outside is read only when it is a regular file, and
// nothing put under the name can hold the open; a replacement is written whole under a
// temporary name in the same folder and renamed over the file, so a reader never sees half of
// it and a link under the name is replaced, never written through; a new file is made
// exclusively. Every failure says "NAME: reason". hosts/posix/ and hosts/win32/ each define
// these; a program links the one of its system.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pc/file_system.hpp"

namespace blockshift::platform::native {

// A path from UTF-8 text (a command line's argument, a script's file name): on Windows the
// C++ library would read the bytes in the C locale's code page instead.
std::filesystem::path pathFromUtf8(const std::string& text);

// The program's arguments as UTF-8, whatever the system's code page: argv on POSIX, the wide
// command line on Windows.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// The whole of `file`, at most `limit` bytes: a longer file fails with "larger than LIMIT
// bytes" and nothing read. "" on success, else the reason.
std::string readFile(const std::filesystem::path& file, std::size_t limit,
                     std::vector<std::uint8_t>& bytes);

// The first `count` bytes of `file`, or all of a shorter one.
std::string readStart(const std::filesystem::path& file, std::size_t count,
                      std::vector<std::uint8_t>& bytes);

// Replaces `file` with `bytes`: "" on success, else the reason; what was there stays on a
// failure.
std::string replaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Creates `file`, which must not exist yet (not even as a link), with `bytes`; `taken`, when
// given, tells that the name was taken. On a failure the part written is removed.
std::string writeNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         bool* taken = nullptr);

// Whether `folder`'s entries can be listed: "" when they can, else "FOLDER: reason".
std::string checkListable(const std::filesystem::path& folder);

// A file read as it is used, so that a long one takes no more memory than a short one. A read
// error throws std::system_error out of the stream buffer's reads, so that it is never taken
// for the end of the file.
class InputStream : public std::istream {
  public:
    InputStream() : std::istream(nullptr) {}
    // Back to the start, for a second reading: "" or the reason (a pipe cannot seek).
    virtual std::string rewind() = 0;
};

// `file` opened as readFile opens it; null with `error` set when it cannot be.
std::unique_ptr<InputStream> openInput(const std::filesystem::path& file, std::string& error);

// The program's standard input.
std::unique_ptr<InputStream> standardInput();

// The PC model's file system on this system: saves replaced whole and synced to the disk,
// locked while they are written, and the temporary files of ended processes swept.
FileSystem& fileSystem();

} // namespace blockshift::platform::native

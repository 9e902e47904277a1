#pragma once
// The one way the programs open a file named from outside (a command line, a script, the
// folder they play in): only regular files are read, and no FIFO or device put under the name
// can hold the open; a new file is made exclusively, so no symbolic link planted under its
// name is written through and no file that appears meanwhile is truncated; reads are bounded;
// every failure says the system's reason, "NAME: reason".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <streambuf>
#include <string>
#include <vector>

namespace blockshift::platform::posix {

// An open file descriptor, closed with its owner.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    // Closes now; false (with errno) when the close reported an error of delayed writes.
    bool close();

  private:
    int fd_ = -1;
};

// "NAME: reason" for the errno value `error`.
std::string failure(const std::filesystem::path& file, int error);

// Opens a regular file for reading. Fails with "is a folder" or "is not a regular file" for
// anything else, whatever the name led to at the moment of the open; errno tells why (EISDIR,
// EINVAL for a FIFO or a device).
Fd openRegular(const std::filesystem::path& file, std::string& error);

// Creates `file`, which must not exist yet, not even as a dangling link. `taken`, when given,
// tells that the name was taken (EEXIST), so that a caller can try another.
Fd createNew(const std::filesystem::path& file, std::string& error, bool* taken = nullptr,
             unsigned mode = 0666);

// Reads what is left of `fd`, at most `limit` bytes: a longer file fails with "larger than
// LIMIT bytes" and nothing read. `file` names it in the message.
bool readAll(int fd, const std::filesystem::path& file, std::size_t limit,
             std::vector<std::uint8_t>& bytes, std::string& error);

// openRegular and readAll: "" on success, else the reason.
std::string readFile(const std::filesystem::path& file, std::size_t limit,
                     std::vector<std::uint8_t>& bytes);

// Writes all `count` bytes, again after a short write or a signal. False with errno set.
bool writeAll(int fd, const void* data, std::size_t count);

// A file written whole under a unique temporary name in the same folder, made exclusively, and
// renamed over `file` at commit(): a reader never sees half of it, a failure leaves what was
// there, and a link under the name is itself replaced, never written through.
class Replacement {
  public:
    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    // Removes the temporary file unless committed.
    ~Replacement();

    bool begin(const std::filesystem::path& file, std::string& error);
    int fd() const { return fd_.get(); }
    // Closes and renames (without a sync to the disk: whole against a crash of the program,
    // not of the machine); "" on success, else the reason, and the temporary file is gone.
    std::string commit();

  private:
    Fd fd_;
    std::filesystem::path file_, temporary_;
};

// Replaces `file` with `bytes` through a Replacement: "" on success, else the reason.
std::string replaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Creates `file` exclusively with `bytes`; on a failure the part written is removed.
std::string writeNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         bool* taken = nullptr);

// An input stream over a descriptor it owns. A read error throws std::system_error out of the
// stream buffer's reads (rdbuf()->sbumpc() and the like), so that it is never taken for the
// end of the file.
class FdInput : public std::istream {
  public:
    explicit FdInput(Fd fd);
    // Back to the start, for a second reading of a file; false when the file cannot seek.
    bool rewind();

  private:
    class Buffer : public std::streambuf {
      public:
        int fd = -1;
        char bytes[65536];
        int_type underflow() override;
        void reset() { setg(nullptr, nullptr, nullptr); }
    };
    Fd fd_;
    Buffer buffer_;
};

// Whether `folder`'s entries can be listed: "" when they can, else "FOLDER: reason".
std::string checkListable(const std::filesystem::path& folder);

} // namespace blockshift::platform::posix

#pragma once
// The Win32 calls under the safe file layer (hosts/common/native_files.hpp) and the Win32 file
// system: names go to the wide-character API as UTF-16, nothing is followed through a link or
// junction under the last name, only regular files on a disk are read, and a replacement is
// written under a temporary name that no other process may open, flushed, and moved over its
// file with write-through.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace blockshift::platform::win32 {

// UTF-8 to UTF-16 and back; a byte that is no UTF-8 becomes U+FFFD.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);

// "NAME: reason" for the system error `error` (a GetLastError value), in the system's words.
std::string failure(const std::filesystem::path& file, unsigned long error);

// A handle, closed with its owner. Holds a HANDLE without naming the type, so that this
// header needs no Windows header.
class Handle {
  public:
    Handle() = default;
    explicit Handle(void* h);
    Handle(Handle&& other) noexcept : h_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    void* get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void* release();
    void close();

  private:
    void* h_ = nullptr;
};

// Why an open failed, beside the message.
enum class Refusal { none, missing, folder, notRegular, link, denied, other };

// Opens a regular file for reading. A folder, a device, a pipe, and a symbolic link or
// junction under the name are refused, whatever they lead to.
Handle openRegular(const std::filesystem::path& file, std::string& error,
                   Refusal* why = nullptr);

// Creates `file`, which must not exist yet, not even as a link, opened for writing and shared
// with no one until it is closed. `taken` tells that the name was taken.
Handle createNew(const std::filesystem::path& file, std::string& error, bool* taken = nullptr);

// Whether the name is free to be replaced: missing, or a regular file without the read-only
// attribute; a folder, a link or junction, or a read-only file is not.
bool mayReplace(const std::filesystem::path& file);

// Writes all of `count` bytes; false with the system's error set.
bool writeAll(void* h, const void* data, std::size_t count);

// Flushes `h` to the disk, closes it and moves `temporary` over `file` with write-through.
// On a failure the temporary file is removed: "" or the reason.
std::string commit(Handle& h, const std::filesystem::path& temporary,
                   const std::filesystem::path& file);

} // namespace blockshift::platform::win32

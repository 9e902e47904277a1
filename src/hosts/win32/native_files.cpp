// The safe file layer on Windows: win32_files.hpp and the Win32 file system.
#include "hosts/common/native_files.hpp"

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <streambuf>
#include <system_error>

#include "hosts/win32/win32_file_system.hpp"
#include "hosts/win32/win32_files.hpp"

namespace blockshift::platform::native {

namespace fs = std::filesystem;
using win32::Handle;

namespace {

// Shared by the replaceFile calls of the whole process. It is atomic so that two threads writing
// in one folder draw different numbers; the process id in the name keeps processes apart.
std::atomic<unsigned> serial{0};

// Reads what is left of `h` into `bytes`, at most `limit` bytes; more fails with `tooLong`.
std::string readRest(HANDLE h, const fs::path& file, std::size_t limit, bool tooLong,
                     std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::uint8_t chunk[16384];
    for (;;) {
        // With `tooLong` each read asks for a full chunk, even past the limit, since only a byte
        // too many tells a longer file from one that fits exactly. Otherwise a read asks for no
        // more than is lacking: a limit of 20000 gives 16384, then 3616, then 0, which ends the
        // loop.
        const DWORD want = tooLong ? sizeof chunk
                                   : static_cast<DWORD>(std::min(sizeof chunk, limit - bytes.size()));
        if (want == 0) return {};
        DWORD got = 0;
        if (!ReadFile(h, chunk, want, &got, nullptr)) {
            const DWORD e = GetLastError();
            bytes.clear();
            return win32::failure(file, e);
        }
        if (got == 0) return {};
        // `bytes` never holds more than `limit`, so the subtraction cannot wrap. With a limit of
        // 20000 and 16384 bytes held, 3616 more pass and 3617 fail.
        if (tooLong && got > limit - bytes.size()) {
            bytes.clear();
            return win32::utf8(file.native()) + ": larger than " + std::to_string(limit) +
                   " bytes";
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

class HandleBuffer : public std::streambuf {
  public:
    explicit HandleBuffer(Handle h, bool owned) : h_(std::move(h)), owned_(owned) {}
    ~HandleBuffer() override {
        // `h_` is destroyed after this body and closes what it still holds, so a borrowed handle
        // has to be let go here.
        if (!owned_) h_.release();
    }
    void* handle() const { return h_.get(); }
    // Drops what is buffered, so that the next read goes to underflow and the handle's present
    // position.
    void reset() { setg(nullptr, nullptr, nullptr); }

  protected:
    int_type underflow() override {
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(h_.get()), bytes_, sizeof bytes_, &got, nullptr)) {
            const DWORD e = GetLastError();
            // The writer of a pipe closing it is the end of the input.
            if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) return traits_type::eof();
            // The standard stream's reading functions catch this and set badbit, so a failed read
            // does not look like the end of the input.
            throw std::system_error(static_cast<int>(e), std::system_category());
        }
        if (got == 0) return traits_type::eof();
        setg(bytes_, bytes_, bytes_ + got);
        // Goes through to_int_type so that a byte 0xFF is not mistaken for eof().
        return traits_type::to_int_type(bytes_[0]);
    }

  private:
    Handle h_;
    bool owned_;
    char bytes_[65536];
};

class HandleStream final : public InputStream {
  public:
    HandleStream(const fs::path& file, Handle h, bool owned)
        : file_(file), buffer_(std::move(h), owned) {
        // The base is built before `buffer_`, so the buffer can be attached only here; rdbuf also
        // clears the stream's error state.
        rdbuf(&buffer_);
    }
    std::string rewind() override {
        LARGE_INTEGER zero{};
        // The file pointer moves first: if that fails, the buffered bytes and the stream's state
        // stay as they were. After a success clear() is needed too, because an eofbit from an
        // earlier read to the end would stop further reading.
        if (!SetFilePointerEx(static_cast<HANDLE>(buffer_.handle()), zero, nullptr, FILE_BEGIN))
            return win32::failure(file_, GetLastError());
        buffer_.reset();
        clear();
        return {};
    }

  private:
    fs::path file_;
    HandleBuffer buffer_;
};

} // namespace

fs::path pathFromUtf8(const std::string& text) {
    return fs::path(win32::wide(text));
}

// Windows gives a narrow argv in the ANSI code page, which cannot hold every file name, so the
// UTF-16 command line is split again. `argc` and `argv` serve only when that split fails.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(win32::utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string readFile(const fs::path& file, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    std::string error;
    bytes.clear();
    const Handle h = win32::openRegular(file, error);
    if (!h) return error;
    return readRest(static_cast<HANDLE>(h.get()), file, limit, true, bytes);
}

// Unlike readFile, a file longer than `count` is no error: the rest is left unread. A shorter file
// gives what it has.
std::string readStart(const fs::path& file, std::size_t count, std::vector<std::uint8_t>& bytes) {
    std::string error;
    bytes.clear();
    const Handle h = win32::openRegular(file, error);
    if (!h) return error;
    return readRest(static_cast<HANDLE>(h.get()), file, count, false, bytes);
}

std::string replaceFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    if (!win32::mayReplace(file))
        return win32::utf8(file.native()) +
               ": is a folder, a link or a read-only file, not replaced";
    // For a.txt in process 1234 the first name is .a.txt.part1234-1. It lies in the target's own
    // folder, so the final move stays on one volume.
    const std::wstring base = L"." + file.filename().native() + L".part" +
                              std::to_wstring(GetCurrentProcessId()) + L"-";
    Handle h;
    fs::path temporary;
    std::string error;
    // Starts true to let the loop in. createNew then sets it anew each time, so only a name that
    // exists already leads to another attempt; success or any other error ends the loop.
    bool taken = true;
    for (int attempt = 0; attempt < 100 && taken; ++attempt) {
        temporary = file.parent_path() / (base + std::to_wstring(++serial));
        h = win32::createNew(temporary, error, &taken);
    }
    if (!h) {
        // The temporary name means nothing to the user; the folder's reason is the one to give.
        const DWORD e = GetLastError();
        return taken ? win32::utf8(file.native()) + ": no free temporary name"
                     : win32::failure(file, e);
    }
    if (!win32::writeAll(h.get(), bytes.data(), bytes.size())) {
        // Fetched before the next system call can overwrite it. The deletion mark takes effect
        // when `h` closes on return.
        const DWORD e = GetLastError();
        FILE_DISPOSITION_INFO gone{TRUE};
        SetFileInformationByHandle(static_cast<HANDLE>(h.get()), FileDispositionInfo, &gone,
                                   sizeof gone);
        return win32::failure(file, e);
    }
    // Takes `h` by reference because it must close the handle before the move: the file was opened
    // without sharing.
    return win32::commit(h, temporary, file);
}

// Writes under the final name at once, with no temporary. An existing file is refused and reported
// through `taken`; a failed write marks the new file for deletion, so no partial one is left under
// the name.
std::string writeNewFile(const fs::path& file, std::span<const std::uint8_t> bytes, bool* taken) {
    std::string error;
    Handle h = win32::createNew(file, error, taken);
    if (!h) return error;
    if (win32::writeAll(h.get(), bytes.data(), bytes.size())) return {};
    const DWORD e = GetLastError();
    FILE_DISPOSITION_INFO gone{TRUE};
    SetFileInformationByHandle(static_cast<HANDLE>(h.get()), FileDispositionInfo, &gone,
                               sizeof gone);
    return win32::failure(file, e);
}

std::string checkListable(const fs::path& folder) {
    WIN32_FIND_DATAW found{};
    const fs::path where = folder.empty() ? fs::path(L".") : folder;
    // Only whether the search can start matters; the entry found is ignored.
    const HANDLE search = FindFirstFileW((where / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return win32::failure(folder, GetLastError());
    FindClose(search);
    return {};
}

std::unique_ptr<InputStream> openInput(const fs::path& file, std::string& error) {
    Handle h = win32::openRegular(file, error);
    if (!h) return nullptr;
    return std::make_unique<HandleStream>(file, std::move(h), true);
}

std::unique_ptr<InputStream> standardInput() {
    // The handle belongs to the process, so the stream does not own it and leaves it open. The
    // name only labels error messages.
    return std::make_unique<HandleStream>(L"stdin", Handle(GetStdHandle(STD_INPUT_HANDLE)),
                                          false);
}

FileSystem& fileSystem() {
    return win32FileSystem();
}

} // namespace blockshift::platform::native

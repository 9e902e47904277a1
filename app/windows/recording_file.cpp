/*
 * Writes a recording to a file made for it alone and keeps its end on an append boundary. create()
 * opens the file, append() adds text and counts it in written_, and close(), which the destructor
 * also runs, flushes and releases the handle. The first failed append sets failed_ for good: the
 * file is cut back to written_, and later appends are refused.
 */
#include "recording_file.hpp"

#include "hosts/win32/windows_api.hpp"

#include <cstdio>

#include "folders.hpp"

namespace blockshift::app::windows {

namespace {

// Without a system message for the code, buffer stays null and the result falls back to "error "
// and the number.
std::string reason(DWORD error) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to memory it allocates itself, hence the
    // cast of &buffer; LocalFree has to release it.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring w = buffer ? buffer : L"";
    LocalFree(buffer);
    // System messages usually end in a full stop and a line break, which would split the sentences
    // this text is put into.
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L'.'))
        w.pop_back();
    std::string s = text(std::filesystem::path(w));
    return s.empty() ? "error " + std::to_string(error) : s;
}

} // namespace

RecordingFile::~RecordingFile() {
    close();
}

bool RecordingFile::create(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    // CREATE_NEW fails on anything under the name, a link or junction included.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        error = why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS
                    ? text(file) + " exists already; record into a new file"
                    : text(file) + ": " + reason(why);
        return false;
    }
    handle_ = h;
    return true;
}

bool RecordingFile::append(std::string_view lines) {
    if (failed_ || !handle_) return false;
    DWORD done = 0;
    if (WriteFile(static_cast<HANDLE>(handle_), lines.data(), DWORD(lines.size()), &done,
                  nullptr) &&
        done == lines.size()) {
        // Grows only after a complete write, so it is the offset a failed append cuts back to.
        written_ += static_cast<long long>(lines.size());
        return true;
    }
    // Read before the calls below, which can replace the thread's last error.
    const DWORD why = GetLastError();
    failed_ = true;
    // What part of the lines reached the disk goes again.
    LARGE_INTEGER at;
    at.QuadPart = written_;
    // SetEndOfFile cuts at the current file position, so the seek comes first, and if it fails
    // nothing is cut.
    const bool cut = SetFilePointerEx(static_cast<HANDLE>(handle_), at, nullptr, FILE_BEGIN) &&
                     SetEndOfFile(static_cast<HANDLE>(handle_));
    std::fprintf(stderr,
                 "blockshift: warning: the recording in %s stops here: %s%s; it replays up to "
                 "this point\n",
                 text(file_).c_str(), reason(why).c_str(),
                 cut ? "" : " (and its last line could not be cut off)");
    return false;
}

bool RecordingFile::close() {
    // Reached when the destructor runs after an explicit close.
    if (!handle_) return !failed_;
    HANDLE h = static_cast<HANDLE>(handle_);
    handle_ = nullptr;
    const bool flushed = FlushFileBuffers(h);
    CloseHandle(h);
    if (!flushed && !failed_)
        std::fprintf(stderr, "blockshift: warning: the recording in %s may be incomplete\n",
                     text(file_).c_str());
    return flushed && !failed_;
}

} // namespace blockshift::app::windows

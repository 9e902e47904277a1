#include "hosts/win32/win32_files.hpp"

#include <windows.h>

#include <string>

namespace blockshift::platform::win32 {

namespace fs = std::filesystem;

namespace {

HANDLE handleOf(void* h) {
    return static_cast<HANDLE>(h);
}

bool missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// A symbolic link or a junction: a name that stands for another (a cloud file's placeholder
// or a deduplicated file is a reparse point too, but holds its own data).
bool nameSurrogate(DWORD tag) {
    return (tag & 0x20000000u) != 0;
}

// The attributes and reparse tag of what `h` has open.
bool attributesOf(HANDLE h, DWORD& attributes, DWORD& tag) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info)) {
        attributes = info.FileAttributes;
        tag = info.ReparseTag;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION whole{};
    if (!GetFileInformationByHandle(h, &whole)) return false;
    attributes = whole.dwFileAttributes;
    // Without the tag, every reparse point counts as a link.
    tag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? IO_REPARSE_TAG_SYMLINK : 0;
    return true;
}

HANDLE openForReading(const fs::path& file, bool reparsePoint) {
    // Backup semantics let a folder open, so that it can be named as one.
    return CreateFileW(file.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS |
                           (reparsePoint ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                       nullptr);
}

} // namespace

std::wstring wide(std::string_view text) {
    if (text.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                            nullptr, nullptr);
    return out;
}

std::string failure(const fs::path& file, unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = n > 0 ? utf8(std::wstring_view(text, n)) : std::string();
    if (text) LocalFree(text);
    // One line, without the sentence's full stop.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    if (reason.empty()) reason = "system error " + std::to_string(error);
    return utf8(file.native()) + ": " + reason;
}

Handle::Handle(void* h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}

Handle& Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        close();
        h_ = other.release();
    }
    return *this;
}

Handle::~Handle() {
    close();
}

void* Handle::release() {
    void* h = h_;
    h_ = nullptr;
    return h;
}

void Handle::close() {
    if (h_) CloseHandle(handleOf(release()));
}

Handle openRegular(const fs::path& file, std::string& error, Refusal* why) {
    Refusal refusal = Refusal::none;
    auto refuse = [&](Refusal r, const std::string& message) {
        refusal = r;
        error = message;
        if (why) *why = r;
        return Handle();
    };
    // The name itself is opened, never what a link under it leads to; what was opened is what
    // gets checked, so a name changed after any look at it cannot matter.
    Handle h(openForReading(file, true));
    if (!h) {
        const DWORD e = GetLastError();
        return refuse(missing(e) ? Refusal::missing
                                 : e == ERROR_ACCESS_DENIED ? Refusal::denied : Refusal::other,
                      failure(file, e));
    }
    if (GetFileType(handleOf(h.get())) != FILE_TYPE_DISK)
        return refuse(Refusal::notRegular, utf8(file.native()) + ": is not a regular file");
    DWORD attributes = 0, tag = 0;
    if (!attributesOf(handleOf(h.get()), attributes, tag))
        return refuse(Refusal::other, failure(file, GetLastError()));
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (nameSurrogate(tag))
            return refuse(Refusal::link, utf8(file.native()) + ": is a link, not followed");
        // A file that keeps its own data behind a reparse point: opened as such.
        h = Handle(openForReading(file, false));
        if (!h) return refuse(Refusal::other, failure(file, GetLastError()));
        if (!attributesOf(handleOf(h.get()), attributes, tag))
            return refuse(Refusal::other, failure(file, GetLastError()));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return refuse(Refusal::folder, utf8(file.native()) + ": is a folder");
    if (why) *why = refusal;
    return h;
}

Handle createNew(const fs::path& file, std::string& error, bool* taken) {
    // CREATE_NEW refuses any name that exists, a link (dangling or not) included; no sharing,
    // so that no other process opens, moves or removes it while it is written.
    Handle h(CreateFileW(file.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const DWORD e = h ? 0 : GetLastError();
    const bool exists = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS;
    if (taken) *taken = exists;
    if (!h) error = exists ? utf8(file.native()) + ": exists already" : failure(file, e);
    return h;
}

bool mayReplace(const fs::path& file) {
    // Opened for no access at all, only to look: the name itself, not what a link leads to.
    const Handle h(CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h) return missing(GetLastError());
    // A device (NUL, CON, COM1 in any folder) is no file to replace.
    if (GetFileType(handleOf(h.get())) != FILE_TYPE_DISK) return false;
    DWORD attributes = 0, tag = 0;
    if (!attributesOf(handleOf(h.get()), attributes, tag)) return false;
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return false;
    return !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !nameSurrogate(tag);
}

bool writeAll(void* h, const void* data, std::size_t count) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handleOf(h), at, part, &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        at += written;
        count -= written;
    }
    return true;
}

std::string commit(Handle& h, const fs::path& temporary, const fs::path& file) {
    DWORD e = 0;
    if (!FlushFileBuffers(handleOf(h.get()))) e = GetLastError();
    if (e == 0 && !mayReplace(file)) e = ERROR_ACCESS_DENIED;
    if (e != 0) {
        FILE_DISPOSITION_INFO gone{TRUE};
        SetFileInformationByHandle(handleOf(h.get()), FileDispositionInfo, &gone, sizeof gone);
        h.close();
        return failure(file, e);
    }
    h.close();
    if (MoveFileExW(temporary.c_str(), file.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    e = GetLastError();
    DeleteFileW(temporary.c_str());
    return failure(file, e);
}

} // namespace blockshift::platform::win32

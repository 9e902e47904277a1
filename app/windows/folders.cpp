#include "folders.hpp"

#include "hosts/win32/windows_api.hpp"
#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

#include "hosts/common/native_files.hpp"
#include "picture_copy.hpp"

namespace blockshift::app::windows {

namespace fs = std::filesystem;

namespace {

fs::path known(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    fs::path result;
    // KF_FLAG_CREATE: Saved Games does not exist until some program asks for it.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path)
        result = fs::path(path);
    CoTaskMemFree(path);
    return result;
}

// A picture file has 40000 bytes; what is far larger is no picture to copy.
constexpr std::size_t kMaxPictureBytes = 1 << 20;

std::string copyPicture(const fs::path& source, const fs::path& target) {
    std::vector<std::uint8_t> bytes;
    if (std::string error = platform::native::readFile(source, kMaxPictureBytes, bytes);
        !error.empty())
        return error;
    // Made whole under a name of its own, then moved to its name, which never replaces a
    // picture that appeared meanwhile (MoveFileExW without MOVEFILE_REPLACE_EXISTING).
    fs::path partial;
    std::string error;
    bool taken = true;
    for (int attempt = 0; attempt < 100 && taken; ++attempt) {
        partial = target.parent_path() /
                  (L"." + target.filename().wstring() + L".copying" +
                   std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt));
        error = platform::native::writeNewFile(partial, bytes, &taken);
    }
    if (!error.empty()) return error;
    std::string result;
    if (!MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD why = GetLastError();
        if (why != ERROR_ALREADY_EXISTS && why != ERROR_FILE_EXISTS)
            result = text(target) + ": cannot copy the picture (error " + std::to_string(why) + ")";
        DeleteFileW(partial.c_str());
    }
    return result;
}

} // namespace

std::string text(const fs::path& path) {
    const std::u8string s = path.u8string();
    return {s.begin(), s.end()};
}

fs::path userFolder() {
    const fs::path saved = known(FOLDERID_SavedGames);
    return saved.empty() ? fs::path{} : saved / L"blockshift";
}

fs::path configFolder() {
    const fs::path roaming = known(FOLDERID_RoamingAppData);
    return roaming.empty() ? fs::path{} : roaming / L"blockshift";
}

fs::path programFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return fs::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string copyMissingPictures(const fs::path& from, const fs::path& folder) {
    return app::copyMissingPictures(from, folder, copyPicture);
}

} // namespace blockshift::app::windows

/*
 * Checks a DOS name and looks it up in a host folder. checkDosName validates and tidies the name
 * without touching the disk; findDosFile does not validate, it only compares directory entries
 * with the name it is given.
 */
#include "pc/dos_name.hpp"

#include <cstring>
#include <system_error>

namespace blockshift::platform {

namespace {

// strchr also finds the terminating zero, so zero is excluded before the call.
bool dosNameCharacter(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    // Bytes above 0x7F are code-page letters to DOS; their meaning on the host is unknown,
    // so they are refused with the characters DOS itself refuses.
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace

std::optional<std::string> checkDosName(const char* name) {
    if (!name) return std::nullopt;
    std::size_t base = 0, extension = 0;
    bool dot = false;
    std::string result;
    for (const char* p = name; *p; ++p) {
        if (*p == '.') {
            if (dot) return std::nullopt;
            dot = true;
            continue;
        }
        if (!dosNameCharacter(static_cast<unsigned char>(*p))) return std::nullopt;
        std::size_t& length = dot ? extension : base;
        if (++length > (dot ? 3u : 8u)) return std::nullopt;
        // The dot is added only with the first extension character, which is how a trailing dot
        // disappears.
        if (dot && extension == 1) result += '.';
        result += *p;
    }
    // Refuses the empty name and names such as ".txt".
    if (base == 0) return std::nullopt;
    return result;
}

std::optional<std::filesystem::path> findDosFile(const std::filesystem::path& folder,
                                                 const std::string& name) {
    std::optional<std::filesystem::path> best;
    std::error_code error;
    // With the error code a missing folder throws nothing and gives no result; an error midway
    // ends the scan with the best match so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (!sameIgnoringCase(entry, name)) continue;
        // Kept apart from the loop's error, so an entry whose status cannot be read is skipped
        // without ending the scan.
        std::error_code statusError;
        if (!it->is_regular_file(statusError)) continue;
        if (entry == name) return it->path();
        // Directory order is unspecified; taking the smallest name makes the choice repeatable,
        // "ABC.DAT" before "Abc.DAT".
        if (!best || entry < best->filename().string()) best = it->path();
    }
    return best;
}

} // namespace blockshift::platform

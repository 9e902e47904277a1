#include "user_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "hosts/posix/open_file.hpp"
#include "picture_copy.hpp"

namespace blockshift::app {

namespace fs = std::filesystem;

fs::path userFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return fs::path(xdgDataHome) / "blockshift";
    if (home && home[0] == '/') return fs::path(home) / ".local/share/blockshift";
    return {};
}

fs::path userFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return userFolder(std::getenv("XDG_DATA_HOME"), home);
}

fs::path installedPictures() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = (exe.parent_path() / BLOCKSHIFT_DATA_FROM_BIN).lexically_normal();
        if (fs::is_directory(beside, ec)) return beside;
    }
    return BLOCKSHIFT_DATA_DIR;
}

namespace {

// A picture file has 40000 bytes; what is far larger is no picture to copy.
constexpr std::size_t kMaxPictureBytes = 1 << 20;

// Copies one picture under a name of its own that nobody can have planted (made exclusively,
// never through a link), then links it to its name, which never replaces a picture that
// appeared meanwhile. "" when done, or when the player's own came first.
std::string copyPicture(const fs::path& source, const fs::path& target) {
    std::vector<std::uint8_t> bytes;
    if (std::string error = platform::posix::readFile(source, kMaxPictureBytes, bytes);
        !error.empty())
        return error;
    static unsigned serial = 0;
    const std::string base =
        "." + target.filename().string() + ".copying" + std::to_string(::getpid()) + "-";
    fs::path partial;
    std::string error;
    bool taken = true;
    for (int attempt = 0; attempt < 100 && taken; ++attempt) {
        partial = target.parent_path() / (base + std::to_string(++serial));
        error = platform::posix::writeNewFile(partial, bytes, &taken);
    }
    if (!error.empty()) return target.string() + ": " + error.substr(error.rfind(": ") + 2);
    int why = 0;
    if (::link(partial.c_str(), target.c_str()) != 0) {
        why = errno;
        // A file system without hard links: the rename may replace what appeared meanwhile,
        // which only a link could have told.
        if (why == EPERM || why == EOPNOTSUPP || why == ENOSYS || why == EMLINK)
            why = ::rename(partial.c_str(), target.c_str()) == 0 ? 0 : errno;
        else if (why == EEXIST)
            why = 0; // the player's own stays
    }
    ::unlink(partial.c_str());
    return why == 0 ? std::string{} : platform::posix::failure(target, why);
}

} // namespace

std::string copyMissingPictures(const fs::path& from, const fs::path& folder) {
    return app::copyMissingPictures(from, folder, copyPicture);
}

} // namespace blockshift::app

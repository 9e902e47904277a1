/*
 * Settles which folder holds the player's files, finds the installed pictures, and fills gaps in
 * the former from the latter. Folder choices are returned as paths and nothing is created for
 * them; an empty path means no usable base was found. The copy reports failures as text and
 * carries on with the next picture.
 */
#include "user_folder.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "cli/picture_files.hpp"
#include "platform/dos_name.hpp"

namespace blockshift::app {

namespace fs = std::filesystem;

fs::path userFolder(const char* xdgDataHome, const char* home) {
    // Relative values are passed over, so the result never depends on the working directory:
    // "/data" gives /data/blockshift, while "data" falls through to home.
    if (xdgDataHome && xdgDataHome[0] == '/') return fs::path(xdgDataHome) / "blockshift";
    if (home && home[0] == '/') return fs::path(home) / ".local/share/blockshift";
    return {};
}

fs::path userFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // The account database is asked only when HOME is unset or empty; a relative HOME is not
        // replaced.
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

std::string copyMissingPictures(const fs::path& from, const fs::path& folder) {
    std::string failed;
    for (const std::string& name : cli::missingPictures(folder)) {
        const auto source = platform::findDosFile(from, name);
        if (!source) continue;
        // The copy takes its name only when whole, and a link (unlike a rename) never replaces
        // a picture that appeared meanwhile.
        const fs::path partial = folder / ("." + name + ".copying");
        const fs::path target = folder / name;
        std::error_code ec;
        if (fs::copy_file(*source, partial, fs::copy_options::overwrite_existing, ec)) {
            fs::create_hard_link(partial, target, ec);
            if (ec && fs::exists(target))
                ec.clear(); // the player's own stays
            else if (ec)
                fs::rename(partial, target, ec); // a file system without hard links
        }
        std::error_code ignored;
        // After a successful link both names share one file, so removing this one leaves the
        // target intact.
        fs::remove(partial, ignored);
        if (ec) failed += (failed.empty() ? "" : "; ") + target.string() + ": " + ec.message();
    }
    return failed;
}

} // namespace blockshift::app

/*
 * Finds the per-user folder, then reads and writes the window's settings there as one small file.
 * The text itself is made and understood by formatWindowSettings and parseWindowSettings. An empty
 * path stands for no known folder, and loading and saving both test for it before touching the
 * disk. Loading answers a failure with the defaults, while saving returns the reason as text.
 */
#include "window_settings.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "hosts/posix/open_file.hpp"

namespace blockshift::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "window";
constexpr std::size_t kMaxFile = 4096; // the file is a few lines

} // namespace

fs::path configFolder(const char* xdgConfigHome, const char* home) {
    // A relative path is passed over, so that the folder does not depend on the current directory.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return fs::path(xdgConfigHome) / "blockshift";
    if (home && home[0] == '/') return fs::path(home) / ".config/blockshift";
    return {};
}

fs::path configFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return configFolder(std::getenv("XDG_CONFIG_HOME"), home);
}

WindowSettings loadWindowSettings(const fs::path& folder) {
    if (folder.empty()) return {};
    std::vector<std::uint8_t> bytes;
    if (!platform::posix::readFile(folder / kFile, kMaxFile, bytes).empty()) return {};
    return parseWindowSettings({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string saveWindowSettings(const fs::path& folder, const WindowSettings& settings) {
    if (folder.empty()) return "no folder for the window's settings";
    // A folder that exists already is no error, so ec is tested and not the returned bool.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return folder.string() + ": " + ec.message();
    const std::string text = formatWindowSettings(settings);
    return platform::posix::replaceFile(
        folder / kFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace blockshift::app

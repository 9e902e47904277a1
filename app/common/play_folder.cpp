/*
 * Settles on a folder to play in, or on one line saying why there is none. A folder named by the
 * caller is only checked, never made or filled; without one, the player's own is asked for, made
 * and given its missing pictures.
 */
#include "play_folder.hpp"

#include <cstdio>
#include <system_error>

#include "hosts/common/native_files.hpp"

namespace blockshift::app {

namespace fs = std::filesystem;

namespace {

std::string text(const fs::path& path) {
    const std::u8string s = path.u8string();
    return {s.begin(), s.end()};
}

} // namespace

PlayFolder playFolder(const fs::path& dir, const std::function<fs::path()>& own,
                      std::string_view noOwn, const std::function<fs::path()>& pictures,
                      const std::function<std::string(const fs::path&, const fs::path&)>& copy) {
    std::error_code ec;
    if (!dir.empty()) {
        // Stands only when the path is no directory; otherwise checkListable's answer replaces it.
        std::string problem = text(dir) + " is not a folder";
        if (fs::is_directory(dir, ec)) {
            problem = platform::native::checkListable(dir);
            if (problem.empty()) return {dir, {}, false};
        }
        return {{}, problem, true};
    }
    const fs::path folder = own();
    if (folder.empty()) return {{}, std::string(noOwn), false};
    // A folder that is there already leaves ec clear.
    fs::create_directories(folder, ec);
    if (ec) return {{}, text(folder) + ": " + ec.message(), false};
    const std::string failed = copy(pictures(), folder);
    if (!failed.empty()) std::fprintf(stderr, "blockshift: warning: %s\n", failed.c_str());
    return {folder, {}, false};
}

} // namespace blockshift::app

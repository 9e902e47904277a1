#pragma once
// The folder a game in a window plays in, on every system: DIR of --dir as it is, or the
// player's own folder, made and given the pictures the game came with that it lacks.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace blockshift::app {

struct PlayFolder {
    std::filesystem::path folder; // empty when there is none
    std::string problem;          // why there is none, in one line
    bool usage = false;           // the problem is --dir's: a usage error
};

// `dir`: --dir's folder, or empty. `own`: the player's folder, asked for only without --dir
// (empty when the system knows none, which `noOwn` then says); `pictures`, where the pictures
// to copy are. A picture that cannot be copied is a warning on standard error, not a failure.
PlayFolder playFolder(const std::filesystem::path& dir,
                      const std::function<std::filesystem::path()>& own, std::string_view noOwn,
                      const std::function<std::filesystem::path()>& pictures,
                      const std::function<std::string(const std::filesystem::path& from,
                                                      const std::filesystem::path& folder)>& copy);

} // namespace blockshift::app

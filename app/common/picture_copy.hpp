#pragma once
// The first filling of the folder a game plays in with the pictures it came with, on every
// system; how one picture is copied without replacing a file is the system's.
#include <filesystem>
#include <functional>
#include <string>

namespace blockshift::app {

// Copies one picture file to `target`: "" when done or when a file appeared under the name
// first, else the line naming what failed.
using CopyPicture =
    std::function<std::string(const std::filesystem::path& source, const std::filesystem::path& target)>;

// Copies with `copy` into `folder` each picture file that `folder` lacks and `from` holds
// (under any case of its name). Returns the failures' lines joined by "; ", empty when nothing
// failed.
std::string copyMissingPictures(const std::filesystem::path& from,
                                const std::filesystem::path& folder, const CopyPicture& copy);

} // namespace blockshift::app

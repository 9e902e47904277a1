/*
 * Fills a folder with the pictures it lacks: a missing name that the source folder does not hold
 * either is skipped without a word, and a failed copy does not stop the ones after it.
 */
#include "picture_copy.hpp"

#include "cli/picture_files.hpp"
#include "pc/dos_name.hpp"

namespace blockshift::app {

std::string copyMissingPictures(const std::filesystem::path& from,
                                const std::filesystem::path& folder, const CopyPicture& copy) {
    std::string failed;
    for (const std::string& name : cli::missingPictures(folder)) {
        const auto source = platform::findDosFile(from, name);
        if (!source) continue;
        const std::string error = copy(*source, folder / name);
        if (!error.empty()) failed += (failed.empty() ? "" : "; ") + error;
    }
    return failed;
}

} // namespace blockshift::app

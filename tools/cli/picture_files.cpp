/*
 * Checks a folder for the game's picture files and reports the absent ones in a single warning on
 * stderr, after which the caller carries on.
 */
#include "cli/picture_files.hpp"

#include <cstdio>

#include "display/pictures.hpp"
#include "platform/dos_name.hpp"

namespace blockshift::cli {

std::vector<std::string> missingPictures(const std::filesystem::path& folder) {
    std::vector<std::string> missing;
    for (const char* name : display::kPictureFiles)
        if (!platform::findDosFile(folder, name)) missing.emplace_back(name);
    return missing;
}

void warnOfMissingPictures(std::string_view program, const std::filesystem::path& folder) {
    const auto missing = missingPictures(folder);
    if (missing.empty()) return;
    std::string names;
    for (const auto& name : missing) names += (names.empty() ? "" : ", ") + name;
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // printf requires to be an int.
    std::fprintf(stderr, "%.*s: warning: %s lacks %s; the game draws black in their place\n",
                 static_cast<int>(program.size()), program.data(), folder.string().c_str(),
                 names.c_str());
}

} // namespace blockshift::cli

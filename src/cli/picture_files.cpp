/*
 * Checks a folder for the game's picture files and warns about those that are absent or of the
 * wrong size. Both checks walk the same name list and look names up through findDosFile, so a file
 * is judged under the name it has on disk. The warning function runs the two in turn and prints at
 * most one line for each.
 */
#include "cli/picture_files.hpp"

#include <cstdio>

#include "display/pictures.hpp"
#include "pc/dos_name.hpp"

namespace blockshift::cli {

std::vector<std::string> missingPictures(const std::filesystem::path& folder) {
    std::vector<std::string> missing;
    for (const char* name : display::kPictureFiles)
        if (!platform::findDosFile(folder, name)) missing.emplace_back(name);
    return missing;
}

std::vector<std::string> wrongSizedPictures(const std::filesystem::path& folder) {
    std::vector<std::string> wrong;
    for (const char* name : display::kPictureFiles) {
        const auto file = platform::findDosFile(folder, name);
        std::error_code ec;
        // An absent file is left to missingPictures, so it is not reported twice.
        if (!file) continue;
        // With an error code this overload does not throw; a file whose size cannot be read is
        // passed over.
        const auto size = std::filesystem::file_size(*file, ec);
        if (!ec && size != kPictureFileBytes)
            wrong.push_back(file->filename().string() + " (" + std::to_string(size) + " bytes)");
    }
    return wrong;
}

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string list;
    // The separator goes before each name but the first: A and B give "A, B".
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

void warnOfMissingPictures(std::string_view program, const std::filesystem::path& folder) {
    const int width = static_cast<int>(program.size());
    if (const auto missing = missingPictures(folder); !missing.empty())
        std::fprintf(stderr, "%.*s: warning: %s lacks %s; the game draws black in their place\n",
                     width, program.data(), folder.string().c_str(), joined(missing).c_str());
    if (const auto wrong = wrongSizedPictures(folder); !wrong.empty())
        std::fprintf(stderr,
                     "%.*s: warning: in %s, %s: a picture file has %zu bytes, and the game "
                     "reads no more\n",
                     width, program.data(), folder.string().c_str(), joined(wrong).c_str(),
                     kPictureFileBytes);
}

} // namespace blockshift::cli

/*
 * Decides from its name and size alone whether an outside file may become a save, looking at the
 * extension, then the letters, then the size, and reporting the first that fails. sizeFromPage
 * prepares the size: a number that is no size becomes UINT64_MAX, which the size check refuses.
 */
#include "save_import.hpp"

#include <cmath>

#include "input/text_entry.hpp"
#include "pc/dos_name.hpp"
#include "records/save_file.hpp"

namespace blockshift::app {

SaveImport checkSaveImport(std::string_view fileName, std::uint64_t size) {
    const std::string quoted = "\"" + std::string(fileName) + "\"";
    std::string name(fileName);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const std::size_t dot = name.find('.');
    const std::string_view ext = dot == std::string::npos ? "" : std::string_view(name).substr(dot);
    // The extension starts at the first dot: Anna.LV2 gives .lv2, while a.b.lv1 gives .b.lv1 and
    // fails on length. A name with no dot returns here too, so dot is a real position below.
    if (ext.size() != 4 || !ext.starts_with(".lv") || ext[3] < '1' || ext[3] > '4')
        return {false, quoted + " is not a save file: its name must end in .lv1 to .lv4"};
    bool letters = dot >= 1 && dot <= input::kNameLetters;
    for (std::size_t i = 0; i < dot; ++i) letters = letters && name[i] >= 'a' && name[i] <= 'z';
    // The name goes through the game's own DOS check as well, as every file the game opens.
    if (!letters || platform::checkDosName(name.c_str()) != name)
        return {false, quoted + ": the game names its saves with 1 to " +
                           std::to_string(input::kNameLetters) + " letters a to z before the dot"};
    if (size != records::kSaveFileBytes)
        return {false, quoted + " holds " + std::to_string(size) + " bytes; a save file holds " +
                           std::to_string(records::kSaveFileBytes)};
    return {true, name};
}

std::uint64_t sizeFromPage(double size) {
    // 2^64 as a double: every double below it converts.
    constexpr double kBeyond = 18446744073709551616.0;
    // Written as a negation so that NaN, for which size >= 0 is false, is caught too. The cast
    // below is undefined for values out of range.
    if (!(size >= 0) || size >= kBeyond || size != std::floor(size)) return UINT64_MAX;
    return static_cast<std::uint64_t>(size);
}

} // namespace blockshift::app

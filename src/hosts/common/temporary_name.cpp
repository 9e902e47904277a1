/*
 * Builds the names of temporary files and recognises them by taking them apart from the right, so
 * a dash or a .tmp within the original name does no harm.
 */
#include "hosts/common/temporary_name.hpp"

#include "pc/dos_name.hpp"

namespace blockshift::platform {

namespace {

constexpr char kTag[] = ".tmp";

bool digits(const std::string& s, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

} // namespace

std::string temporaryName(const std::string& name, std::uint64_t owner, std::uint64_t serial) {
    return "." + name + kTag + std::to_string(owner) + "-" + std::to_string(serial);
}

bool isTemporaryName(const std::string& entry) {
    const std::size_t dash = entry.rfind('-');
    const std::size_t tag = entry.rfind(kTag, dash);
    if (entry.empty() || entry[0] != '.' || dash == std::string::npos || tag == std::string::npos ||
        tag < 1)
        return false;
    // sizeof counts the closing zero, hence the - 1. In .SAVE.DAT.tmp12-3 the tag is at 9 and the
    // dash at 15: the digits start at 13 and 16.
    if (!digits(entry, tag + sizeof kTag - 1, dash) || !digits(entry, dash + 1, entry.size()))
        return false;
    const auto name = checkDosName(entry.substr(1, tag - 1).c_str());
    // The name must come back from checkDosName unchanged.
    return name && *name == entry.substr(1, tag - 1);
}

} // namespace blockshift::platform

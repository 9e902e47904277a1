#pragma once
// The names of the temporary files that a replacement writes before its rename: a leading dot
// keeps them out of every DOS name lookup, so none is ever taken for a save or a picture.
#include <cstdint>
#include <string>

namespace blockshift::platform {

// ".NAME.tmpOWNER-SERIAL" beside `name`: OWNER tells processes apart, SERIAL the files of one.
std::string temporaryName(const std::string& name, std::uint64_t owner, std::uint64_t serial);

// True for a name that temporaryName makes, for a DOS name; a user's own dot file is not one.
bool isTemporaryName(const std::string& entry);

} // namespace blockshift::platform

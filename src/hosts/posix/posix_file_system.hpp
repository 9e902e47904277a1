#pragma once
#include "pc/file_system.hpp"

namespace blockshift::platform {

// Replacements are synced to the disk (the file, then its folder) before and after the
// rename, so that a crash or power loss leaves either the old file or the new one whole.
FileSystem& posixFileSystem();

} // namespace blockshift::platform

#pragma once
#include "pc/file_system.hpp"

namespace blockshift::platform {

// The PC model's files on Windows: a replacement is written under a temporary name that no
// other process may open, locked, flushed to the disk and moved over its file with
// write-through, so that a crash leaves the old file or the new one whole; a link or junction
// under a file's name is neither read through nor replaced.
FileSystem& win32FileSystem();

} // namespace blockshift::platform

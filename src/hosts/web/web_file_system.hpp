#pragma once
// The browser's files: the pictures come with the page into the in-memory file system, and
// the save files are kept in the page's IndexedDB storage as well, so that they survive a
// reload and a closed tab. A replacement is stored there before its close returns; a page
// that cannot reach the storage still plays, and its saves fail.
#include <filesystem>

#include "pc/file_system.hpp"

namespace blockshift::platform::web {

// Fetches the pictures named in `pictures` from beside the page and copies every stored save
// file into `directory` (a stored name that is no plain DOS name, or that is one of the
// pictures, is left out). Returns whether the storage could be opened.
bool loadFiles(const std::filesystem::path& directory, const char* const* pictures, int count);

FileSystem& webFileSystem();
// From now on the files written stay in the page's memory, out of the browser's storage (a
// replay's saves must not replace the player's).
void keepWritesInMemory();

} // namespace blockshift::platform::web

#pragma once
// The folder the desktop game plays in when no --dir is given, and its first filling with the
// installed pictures.
#include <filesystem>
#include <string>

namespace blockshift::app {

// $XDG_DATA_HOME/blockshift when XDG_DATA_HOME is an absolute path (the XDG rule: a relative one
// is ignored), else HOME/.local/share/blockshift; empty when neither is known.
std::filesystem::path userFolder(const char* xdgDataHome, const char* home);

// The same from the environment, falling back to the account's home folder when HOME is unset.
std::filesystem::path userFolder();

// Where the installed pictures are: the data folder that lies, as installed, beside the folder
// of the running executable, else the one of the prefix it was built for.
std::filesystem::path installedPictures();

// Copies into `folder` each picture file that `folder` lacks and `from` holds. A file already in
// `folder` is never replaced, not even one made in the meantime, and no half-copied picture
// takes its name. Returns a line naming what failed, empty when nothing did.
std::string copyMissingPictures(const std::filesystem::path& from,
                                const std::filesystem::path& folder);

} // namespace blockshift::app

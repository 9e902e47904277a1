#pragma once
// Where the Windows game keeps things: its saves in the player's Saved Games folder, its window
// settings under the roaming application data, and the pictures it came with beside the
// executable.
#include <filesystem>
#include <string>

namespace blockshift::app::windows {

// Saved Games\blockshift (FOLDERID_SavedGames); empty when Windows knows no such folder.
std::filesystem::path userFolder();
// %APPDATA%\blockshift (FOLDERID_RoamingAppData); empty when unknown.
std::filesystem::path configFolder();
// The folder of the running executable, where the zip and the installer put the pictures.
std::filesystem::path programFolder();

// Copies into `folder` each picture file that `folder` lacks and `from` holds, never over a
// file that is there or appears meanwhile, and never leaving half a picture under its name.
// Returns a line naming what failed, empty when nothing did.
std::string copyMissingPictures(const std::filesystem::path& from,
                                const std::filesystem::path& folder);

// A path as UTF-8, for messages.
std::string text(const std::filesystem::path& path);

} // namespace blockshift::app::windows

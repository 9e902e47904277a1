#pragma once
// What the desktop window keeps between runs: its size, place and full screen, and whether the
// player has been told once how to open the controls card. One small text file in the per-user
// configuration folder; nothing of the game's own state goes there.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace blockshift::app {

// The desktop's name for the program: its desktop entry's id and StartupWMClass, which the
// window's class (X11) and app id (Wayland) must repeat for a dock to match the window with
// its launcher.
constexpr const char* kAppId = "org.blockshift.blockshift";

struct WindowSettings {
    // The window's size and place when not in full screen, in screen coordinates; a size of 0
    // leaves the choice to the host, and no place centres the window.
    int width = 0;
    int height = 0;
    std::optional<int> x, y;
    bool fullScreen = false;
    bool toldHelp = false; // the first start's hint was given
    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// $XDG_CONFIG_HOME/blockshift when XDG_CONFIG_HOME is absolute, else HOME/.config/blockshift;
// empty when neither is known.
std::filesystem::path configFolder(const char* xdgConfigHome, const char* home);
std::filesystem::path configFolder(); // from the environment

// The file's text, and back. Reading never fails: a line it does not understand (a damaged
// file, a newer version's) leaves that setting at its default.
std::string formatWindowSettings(const WindowSettings& settings);
WindowSettings parseWindowSettings(std::string_view text);

// The settings in `folder`, the defaults when there are none or they cannot be read.
WindowSettings loadWindowSettings(const std::filesystem::path& folder);
// Replaces the file in `folder` whole (a new file renamed over the old), making the folder
// when it is missing. Empty on success, else the reason in one line.
std::string saveWindowSettings(const std::filesystem::path& folder, const WindowSettings& settings);

} // namespace blockshift::app

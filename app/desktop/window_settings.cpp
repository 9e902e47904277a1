#include "window_settings.hpp"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "hosts/posix/open_file.hpp"

namespace blockshift::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "window";
// No real desktop is larger; a larger number is damage, not a window.
constexpr int kMaxSide = 1 << 15;
constexpr int kMaxPlace = 1 << 20;
constexpr std::size_t kMaxFile = 4096; // the file is a few lines

std::optional<int> number(std::string_view word, int low, int high) {
    int v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc{} || end != word.data() + word.size() || v < low || v > high)
        return std::nullopt;
    return v;
}

std::string_view nextWord(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

} // namespace

fs::path configFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && xdgConfigHome[0] == '/') return fs::path(xdgConfigHome) / "blockshift";
    if (home && home[0] == '/') return fs::path(home) / ".config/blockshift";
    return {};
}

fs::path configFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return configFolder(std::getenv("XDG_CONFIG_HOME"), home);
}

std::string formatWindowSettings(const WindowSettings& s) {
    std::string text = "# blockshift's window as it was last left\n";
    if (s.width > 0 && s.height > 0)
        text += "size " + std::to_string(s.width) + " " + std::to_string(s.height) + "\n";
    if (s.x && s.y) text += "place " + std::to_string(*s.x) + " " + std::to_string(*s.y) + "\n";
    text += std::string("fullscreen ") + (s.fullScreen ? "yes" : "no") + "\n";
    text += std::string("told-help ") + (s.toldHelp ? "yes" : "no") + "\n";
    return text;
}

WindowSettings parseWindowSettings(std::string_view text) {
    WindowSettings s;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::string_view key = nextWord(line);
        const std::string_view a = nextWord(line), b = nextWord(line);
        if (!nextWord(line).empty()) continue; // more words than any setting has
        const auto yesNo = [&](bool& flag) {
            if (b.empty() && (a == "yes" || a == "no")) flag = a == "yes";
        };
        if (key == "size") {
            const auto w = number(a, 1, kMaxSide), h = number(b, 1, kMaxSide);
            if (w && h) s.width = *w, s.height = *h;
        } else if (key == "place") {
            const auto x = number(a, -kMaxPlace, kMaxPlace), y = number(b, -kMaxPlace, kMaxPlace);
            if (x && y) s.x = x, s.y = y;
        } else if (key == "fullscreen") {
            yesNo(s.fullScreen);
        } else if (key == "told-help") {
            yesNo(s.toldHelp);
        }
    }
    return s;
}

WindowSettings loadWindowSettings(const fs::path& folder) {
    if (folder.empty()) return {};
    std::vector<std::uint8_t> bytes;
    if (!platform::posix::readFile(folder / kFile, kMaxFile, bytes).empty()) return {};
    return parseWindowSettings({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string saveWindowSettings(const fs::path& folder, const WindowSettings& settings) {
    if (folder.empty()) return "no folder for the window's settings";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return folder.string() + ": " + ec.message();
    const std::string text = formatWindowSettings(settings);
    return platform::posix::replaceFile(
        folder / kFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace blockshift::app

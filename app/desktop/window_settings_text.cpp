// The window settings' text, apart from where it is kept: the same on every system.
#include <algorithm>
#include <charconv>

#include "window_settings.hpp"

namespace blockshift::app {

namespace {

// No real desktop is larger; a larger number is damage, not a window.
constexpr int kMaxSide = 1 << 15;
constexpr int kMaxPlace = 1 << 20;

// Gives a value only when the whole word is a decimal number from low to high. from_chars stops at
// the first character it cannot use, so 640x is refused by the end check and an empty word by ec.
std::optional<int> number(std::string_view word, int low, int high) {
    int v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc{} || end != word.data() + word.size() || v < low || v > high)
        return std::nullopt;
    return v;
}

// Cuts the next word off the front of line, so calls in a row walk through it. Once only spaces
// are left it returns an empty word, and so does every later call on that line.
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

std::string formatWindowSettings(const WindowSettings& s) {
    std::string text = "# blockshift's window as it was last left\n";
    // An unset size is left out, and reading the text back then keeps the default 0.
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
        // A last line without a newline makes end the text's size, and end + 1 would then go past
        // it.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::string_view key = nextWord(line);
        const std::string_view a = nextWord(line), b = nextWord(line);
        // The heading that formatWindowSettings writes, with its eight words, is dropped here as
        // well.
        if (!nextWord(line).empty()) continue; // more words than any setting has
        const auto yesNo = [&](bool& flag) {
            if (b.empty() && (a == "yes" || a == "no")) flag = a == "yes";
        };
        if (key == "size") {
            const auto w = number(a, 1, kMaxSide), h = number(b, 1, kMaxSide);
            // Both numbers must pass: "size 800 0" changes neither side.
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

} // namespace blockshift::app

/*
 * Turns the command line into an action with its options, and holds the texts that --help and
 * usage errors print. The parser goes through the arguments once, from left to right, and stops at
 * the first mistake or at a standard option such as --help. It touches no file or folder: whether
 * a path can be used is found out later by the code that opens it.
 */
#include "options.hpp"

#include "cli/cli.hpp"

namespace blockshift::app {

const std::string_view kSynopsis = "usage: blockshift [--dir DIR] [--fullscreen]"
                                   " [--scale sharp|integer]\n"
                                   "                  [--record FILE | --replay FILE]\n"
                                   "       blockshift --help | --version\n";

namespace {

// What every option but --dir does, the same on every system.
constexpr std::string_view kOtherOptions =
    "  --fullscreen  start in full screen (Alt+Enter or F11 switches in the game)\n"
    "  --scale sharp the picture as large as the window allows at the monitor's 4:3,\n"
    "                every pixel equally wide and tall, an edge between two pixels\n"
    "                softened over one pixel of the window at most (the default)\n"
    "  --scale integer  every row of the picture the same whole number of rows of\n"
    "                the window, with black bars where the rest does not fit; nothing\n"
    "                softened, but columns of two widths where the window is not a\n"
    "                multiple of 320 pixels wide\n"
    "  --record FILE write everything the game is given (keys, mouse, their timing) to\n"
    "                FILE as it plays, a script that blockshift-run and --replay play\n"
    "                back; FILE must not exist yet\n"
    "  --replay FILE play the recording in FILE in the window, in real time, in a folder\n"
    "                with the same picture and save files as when it was recorded; the\n"
    "                keys and the mouse do nothing but Esc twice, which stops it\n"
    "  --help        print this text and exit\n"
    "  --version     print the version and exit\n";

} // namespace

// The fixed text breaks off after "Without it the game", so `withoutDir` has to carry that
// sentence on, indented like the other lines, and end with a newline; otherwise --fullscreen's
// line would run on from it.
std::string details(std::string_view window, std::string_view withoutDir) {
    return "Plays blockshift in " + std::string(window) +
           ".\n"
           "\n"
           "  --dir DIR     play in DIR: the game reads its six picture files (qtiles.vga,\n"
           "                qwins.vga, qlevel1.vga to qlevel4.vga) and keeps its save files\n"
           "                (NAME.lv1 to NAME.lv4) and screenshots there. Without it the game\n" +
           std::string(withoutDir) + std::string(kOtherOptions);
}

// Filled by a call while the program starts up, so initialisers of statics in other files cannot
// count on it being ready. The constexpr kOtherOptions it draws on is ready before that.
const std::string kDetails =
    details("a desktop window",
            "                plays in $XDG_DATA_HOME/blockshift (~/.local/share/blockshift when\n"
            "                XDG_DATA_HOME is not set), and copies the installed pictures there\n"
            "                when they are missing; it never replaces one that is there.\n");

namespace {

// The command line is UTF-8 on every system the game runs on (Windows' mains convert it);
// on Windows a path made from plain chars would read them in the ANSI code page instead.
std::filesystem::path fromUtf8(const char* text) {
    // Needs a real string, as a string_view cannot be made from null; the callers below test for
    // null first.
    const std::string_view s = text;
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

} // namespace

ParsedOptions parseOptions(std::span<const char* const> args) {
    ParsedOptions parsed;
    // Returns a copy of `parsed` with the options read so far still in it, so a caller has to look
    // at `action` before using them.
    const auto fail = [&parsed](std::string line) {
        parsed.action = Action::error;
        parsed.error = std::move(line);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An option that takes a value: the next argument, which may not be missing.
        const auto value = [&]() -> const char* {
            // Moving `i` on keeps the loop from reading the value as an option. The value is taken
            // whatever it looks like: `--dir --fullscreen` names a folder called "--fullscreen".
            return i + 1 < args.size() ? args[++i] : nullptr;
        };
        // Returns at once, so what follows is not looked at: `--help --bogus` prints the help,
        // while `--bogus --help` is an error.
        if (const auto standard = cli::standardOption(arg); standard != cli::Standard::none) {
            parsed.action = standard == cli::Standard::help ? Action::help : Action::version;
            return parsed;
        } else if (arg == "--dir") {
            const char* dir = value();
            if (!dir || *dir == '\0') return fail("--dir needs a folder");
            parsed.options.directory = fromUtf8(dir);
        } else if (arg == "--fullscreen") {
            parsed.options.fullScreen = true;
        } else if (arg == "--scale") {
            const char* mode = value();
            const std::string_view m = mode ? mode : "";
            if (m != "sharp" && m != "integer")
                return fail("--scale needs 'sharp' or 'integer'");
            // The last one counts: `--scale integer --scale sharp` leaves this false.
            parsed.options.integerScale = m == "integer";
        } else if (arg == "--record" || arg == "--replay") {
            const char* file = value();
            if (!file || *file == '\0') return fail(std::string(arg) + " needs a file");
            (arg == "--record" ? parsed.options.record : parsed.options.replay) = fromUtf8(file);
        } else {
            // No argument stands on its own here, so a bare word is an error too; only the wording
            // differs.
            return fail(arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                             : "unexpected argument '" + std::string(arg) + "'");
        }
    }
    // Tested after the loop, so the order of the two does not matter. With both set,
    // Journaling::attach would record and never play the replay.
    if (!parsed.options.record.empty() && !parsed.options.replay.empty())
        return fail("--record and --replay exclude each other");
    return parsed;
}

} // namespace blockshift::app

// blockshift-run [--dir DIR] [--no-mouse] [--max-refreshes N] SCRIPT
// Runs the game on the headless host, driven by SCRIPT ("-" for standard input).
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/picture_files.hpp"
#include "hosts/common/native_files.hpp"
#include "run/runner.hpp"
#include "script/script.hpp"

namespace {

constexpr const char* kProgram = "blockshift-run";
constexpr int kScriptError = blockshift::cli::kUsageError; // as for a bad command line

constexpr std::string_view kSynopsis =
    "usage: blockshift-run [--dir DIR] [--no-mouse] [--max-refreshes N] SCRIPT\n"
    "       blockshift-run --help | --version\n";

constexpr std::string_view kDetails =
    "Runs the game without a display, driven by SCRIPT (\"-\" reads standard input). The\n"
    "game's screen refreshes 70 times a second; refresh R counts them from the start. At the\n"
    "end it prints one of:\n"
    "  exit N at refresh R     the game quit with exit status N\n"
    "  running at refresh R    the script's last wait (or --max-refreshes) ran out first, the\n"
    "                          game still running\n"
    "\n"
    "  --dir DIR          the game's folder: its pictures and save files (default: the current\n"
    "                     folder). When DIR lacks any of the six pictures (qtiles.vga,\n"
    "                     qwins.vga, qlevel1.vga to qlevel4.vga), one warning line names them\n"
    "                     and the game runs on as it does without them, drawing black where\n"
    "                     they would show.\n"
    "  --no-mouse         the PC has no mouse driver\n"
    "  --max-refreshes N  stop after N refreshes at most (default 1000000)\n"
    "  --help             print this text and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "A script has one command a line; # starts a comment. Every command happens at the refresh\n"
    "that the waits before it reach: only wait lets refreshes pass.\n"
    "  wait N                  let N refreshes pass\n"
    "  key NAME                press and release one key\n"
    "  type TEXT               type the rest of the line: letters, digits, space, + - . :\n"
    "  move X Y                move the mouse to screen pixel X Y (0-319, 0-199)\n"
    "  down|up left|right      press or release a mouse button\n"
    "  click X Y [left|right]  move, press, wait 2 refreshes, release (left by default)\n"
    "  shot FILE               write the screen as an indexed PNG\n"
    "  dump FILE               write the screen as 64000 bytes, one colour number a pixel\n"
    "  state FILE              write the game's state as JSON\n"
    "A relative FILE is taken from the current folder, not from DIR.\n"
    "\n"
    "Recordings (blockshift --record) place input finer and give it as the game got it:\n"
    "  wait N ticks            the next commands come N timer ticks after the refresh the\n"
    "                          waits reach (at the next refresh, if that comes first)\n"
    "  shift FLAGS             the shift keys held: none, or rshift lshift ctrl alt\n"
    "                          scrolllock numlock capslock insert joined by +\n"
    "  buttons none|left|right|left+right   the mouse buttons held\n"
    "  skip N                  N refreshes after this one were skipped (a stall)\n"
    "  break                   Ctrl-Break\n"
    "  quit                    the window was closed: the run ends here\n"
    "\n"
    "Key names: a to z, A to Z (typed with Shift), 0 to 9, space, enter, esc, backspace, plus\n"
    "(the keypad's +), minus, f1 to f10, up, down, left, right; each may follow shift+ or\n"
    "ctrl+ or both (ctrl+ takes no capital letter, nor a key the BIOS gives nothing for with\n"
    "Ctrl, such as plus, up or 1); or 0xSSCC, any keystroke as its scan code and character\n"
    "code in hexadecimal, nothing held.\n"
    "\n"
    "Examples are the scripts in tests/scenes/scripts/ of the source; those that load\n"
    "near.lv1 or need --no-mouse say so in their first line, and near.lv1 lies beside them.\n"
    "\n"
    "A script is read as it plays, a line at a time; a file is checked before the game starts,\n"
    "as far as the refresh limit lets it play. A last line that ends without a newline and is\n"
    "no command is the cut of a recording that a full disk or a crash cut off: one warning, and\n"
    "the script plays up to it. More than 65536 lines in a row that neither give a command nor\n"
    "let a refresh pass (comments, `wait 0`) are refused.\n"
    "\n"
    "Exit status: 0 when the script ran, whatever the game's own status; 2 for a bad command\n"
    "line, a script that cannot be read or has a bad line (\"SCRIPT: line N: ...\"), lines\n"
    "after the game has ended, or a capture that cannot be written; 1 when the machine failed\n"
    "(out of memory, say).\n";

// Returns the status so that callers can report and leave in one statement.
int usage(const std::string& what) {
    return blockshift::cli::usageError(kProgram, what, kSynopsis);
}

// The script to play: a file is checked first, as far as the refresh limit lets it play, so
// that a bad line stops the run before it starts, and then read again as it plays; standard
// input is read once, as it plays.
int openScript(const std::string& scriptName, std::uint64_t maxRefreshes,
               std::unique_ptr<std::istream>& in, bool& captures) {
    namespace native = blockshift::platform::native;
    // Stays true for standard input, which is not read ahead; only the check of a file can find
    // that there are no captures.
    captures = true;
    // Standard input might not be readable twice, so it goes unchecked here and its faults come to
    // light in the run's result.
    if (scriptName == "-") {
        in = native::standardInput();
        return 0;
    }
    std::string error;
    std::unique_ptr<native::InputStream> file = native::openInput(native::pathFromUtf8(scriptName), error);
    // On any failure the message has been printed by the time this function returns, `in` is left
    // as it was, and the caller has only to pass the status on.
    if (!file) return usage(error);
    const auto check = blockshift::run::checkScript(*file, {maxRefreshes});
    if (!check.error.empty()) {
        // Faults in the script are reported under the script's name, not the program's, and
        // without the synopsis, since the command line itself was right.
        std::fprintf(stderr, "%s: %s\n", scriptName.c_str(), check.error.c_str());
        return kScriptError;
    }
    // A warning does not stop the run. It is printed here once, and run() leaves out the one from
    // its own result for a file.
    if (!check.warning.empty())
        std::fprintf(stderr, "%s: warning: %s\n", scriptName.c_str(), check.warning.c_str());
    captures = check.captures;
    // The check has read from this same stream, so it must go back to the start; otherwise the run
    // would begin where the check stopped. The assignment and the test share one statement, so
    // `error` is the rewind's own.
    if (error = file->rewind(); !error.empty()) return usage(error);
    in = std::move(file);
    return 0;
}

// Reads the options, checks the folder, opens the script and only then builds the runner, so that
// a mistake in any of these is reported before the game starts.
int run(int argc, char** argv) {
    namespace native = blockshift::platform::native;
    // The arguments are used from this list from here on, so argc is counted again from it.
    const std::vector<std::string> args = native::utf8Arguments(argc, argv);
    argc = static_cast<int>(args.size());
    blockshift::run::RunOptions options;
    std::string scriptName;
    // Options and the script may come in any order. An option with a value moves i past it, so the
    // value is never looked at as an option: in "--dir --help" the folder is "--help".
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = args[i];
        // Answered as soon as it is met, so the arguments after it are not checked.
        if (const auto standard = blockshift::cli::standardOption(arg);
            standard != blockshift::cli::Standard::none) {
            return blockshift::cli::answer(standard, kProgram, kSynopsis, kDetails);
        } else if (arg == "--dir" && i + 1 < argc) {
            options.directory = native::pathFromUtf8(args[++i]);
        } else if (arg == "--no-mouse") {
            options.mouse = false;
        } else if (arg == "--max-refreshes" && i + 1 < argc) {
            const std::string_view n = args[++i];
            // from_chars stops at the first character that is no digit, so the end is compared
            // too: "12x" parses as 12 but is refused. An empty value or one too large for the type
            // sets ec.
            const auto [end, ec] =
                std::from_chars(n.data(), n.data() + n.size(), options.maxRefreshes);
            if (ec != std::errc() || end != n.data() + n.size())
                return usage("--max-refreshes needs a number");
        } else if (arg == "--dir" || arg == "--max-refreshes") {
            return usage(std::string(arg) +
                         (arg == "--dir" ? " needs a folder" : " needs a number"));
        } else if (scriptName.empty() && (arg == "-" || !arg.starts_with("-"))) {
            scriptName = arg;
        } else {
            return usage("unexpected argument '" + std::string(arg) + "'");
        }
    }
    // An empty argument also ends up here, as it leaves scriptName empty.
    if (scriptName.empty()) return usage("no script given");
    // With an error_code the test does not throw; a folder that cannot be examined counts as none.
    std::error_code ec;
    if (!std::filesystem::is_directory(options.directory, ec))
        return usage(options.directory.string() + " is not a directory");
    // Being a directory is not enough: this second check gives its own reason when it fails. Both
    // come before the script is opened, so a bad folder is reported ahead of a bad script.
    if (const std::string error = native::checkListable(options.directory);
        !error.empty())
        return usage(error);

    std::unique_ptr<std::istream> script;
    bool captures = true;
    // A nonzero status has already been explained to the user, so it is returned without another
    // message.
    if (const int status = openScript(scriptName, options.maxRefreshes, script, captures);
        status != 0)
        return status;

    // Left until the script has been accepted, so that a refused script gives its own error
    // without a warning about pictures beside it.
    blockshift::cli::warnOfMissingPictures(kProgram, options.directory);
    blockshift::run::Runner runner(options);
    // The runner takes over the stream, and `script` is empty afterwards. This has to come before
    // run(), which plays what was scheduled.
    runner.schedule(std::move(script), captures);
    const auto result = runner.run();
    // Messages about standard input say "stdin", as a bare "-" would tell the reader little.
    const char* name = scriptName == "-" ? "stdin" : scriptName.c_str();
    // A file's warning was given before the run.
    if (!result.warning.empty() && scriptName == "-")
        std::fprintf(stderr, "%s: warning: %s\n", name, result.warning.c_str());
    // Prints every error, then leaves without the result line, so standard output gets that line
    // only from a run without errors.
    for (const auto& e : result.errors) std::fprintf(stderr, "%s: %s\n", name, e.c_str());
    if (!result.errors.empty()) return kScriptError;
    // Tells a game that quit from one still running when the run stopped. The casts match %llu on
    // platforms where a 64-bit count is another type.
    if (result.ended)
        std::printf("exit %d at refresh %llu\n", result.exitCode,
                    static_cast<unsigned long long>(result.refresh));
    else
        std::printf("running at refresh %llu\n", static_cast<unsigned long long>(result.refresh));
    // The game's own exit status is only printed above; it does not become this program's status.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // run is passed on, not called, so that guarded stands between it and main.
    return blockshift::cli::guarded(kProgram, run, argc, argv);
}

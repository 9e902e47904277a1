// The game in a desktop window:
// blockshift [--dir DIR] [--fullscreen] [--record FILE | --replay FILE] [--help] [--version]
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli.hpp"
#include "cli/picture_files.hpp"
#include "options.hpp"
#include "pc/pc.hpp"
#include "play.hpp"
#include "play_folder.hpp"
#include "recording_file.hpp"
#include "hosts/posix/open_file.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "user_folder.hpp"
#include "window_icon.hpp"
#include "window_settings.hpp"

namespace {

constexpr const char* kProgram = "blockshift";

// The folder to play in, ready: DIR of --dir as it is, or the per-user folder, made and given
// the installed pictures it lacks. Empty, after saying why, when there is none.
std::filesystem::path playFolder(const blockshift::app::Options& options, int& status) {
    using namespace blockshift;
    // The lambdas put off looking for the per-user folder and the installed pictures until
    // app::playFolder asks for them, so a start with --dir does neither.
    const app::PlayFolder play = app::playFolder(
        options.directory, [] { return app::userFolder(); },
        "no home folder to play in; name one with --dir", [] { return app::installedPictures(); },
        [](const std::filesystem::path& from, const std::filesystem::path& folder) {
            return app::copyMissingPictures(from, folder);
        });
    if (!play.folder.empty()) return play.folder;
    // A bad --dir is a mistake on the command line and is answered with the usage lines; trouble
    // with the per-user folder is not, so it gets a plain message and status 1.
    if (play.usage) {
        status = cli::usageError(kProgram, play.problem, app::kSynopsis);
    } else {
        std::fprintf(stderr, "%s: %s\n", kProgram, play.problem.c_str());
        status = 1;
    }
    return {};
}

// The command line, the display, the folder and the journal are settled in that order before the
// host is made, and a refusal by one returns before the next is tried. The window's settings are
// saved only once playGame has returned.
int play(int argc, char** argv) {
    using namespace blockshift;
    // Leaves out the program's name: `blockshift --dir games` has argc 3 and gives a span of two
    // arguments.
    const auto parsed = app::parseOptions({argv + 1, static_cast<std::size_t>(argc - 1)});
    switch (parsed.action) {
    case app::Action::help:
        return cli::answer(cli::Standard::help, kProgram, app::kSynopsis, app::kDetails);
    case app::Action::version:
        return cli::answer(cli::Standard::version, kProgram, app::kSynopsis, app::kDetails);
    case app::Action::error:
        return cli::usageError(kProgram, parsed.error, app::kSynopsis);
    case app::Action::play:
        break;
    }
    // Before any folder or file is touched: without a display there is nothing to play in.
    if (std::string reason; !platform::sdl::SdlHost::findDisplay(reason, app::kAppId)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, reason.c_str());
        return 1;
    }
    int status = 0;
    platform::sdl::WindowOptions window;
    window.directory = playFolder(parsed.options, status);
    // playFolder has set status on both of the ways that lead to an empty path.
    if (window.directory.empty()) return status;
    const std::filesystem::path configFolder = app::configFolder();
    app::WindowSettings settings = app::loadWindowSettings(configFolder);
    window.width = settings.width;
    window.height = settings.height;
    window.x = settings.x;
    window.y = settings.y;
    // Either one is enough, so a stored full screen holds without the option.
    window.fullScreen = parsed.options.fullScreen || settings.fullScreen;
    window.scale = parsed.options.integerScale ? platform::ScaleMode::integer
                                               : platform::ScaleMode::sharp;
    window.appId = app::kAppId;
    window.icons = app::windowIcons();
    // Stays due until a game has been played to its end, as toldHelp is set only after playGame; a
    // start that fails earlier shows it again next time.
    if (!settings.toldHelp) window.hint = "F10: how to play";
    cli::warnOfMissingPictures(kProgram, window.directory);
    // The journal keeps a reference to this file, so it has to be declared first and outlive it.
    app::RecordingFile recording;
    app::Journaling journaling(recording);
    if (std::string error; !journaling.prepare(parsed.options, error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return cli::kUsageError;
    }

    std::string reason;
    auto host = platform::sdl::createSdlHost(reason, window);
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", kProgram, reason.c_str());
        return 1;
    }
    // Built on the host and declared after it, so it is destroyed before the host is.
    platform::Pc pc(*host);
    const int exitCode = app::playGame(pc, journaling, host->hasMouse(),
                                       [&](const std::filesystem::path& file) {
                                           return host->saveScreenshot(file);
                                       });

    const platform::sdl::WindowPlace place = host->place();
    settings.width = place.width;
    settings.height = place.height;
    // Without a known position the stored one is kept: a saved x of 40 stays 40 when the host
    // reports no place.
    settings.x = place.placed ? std::optional<int>(place.x) : settings.x;
    settings.y = place.placed ? std::optional<int>(place.y) : settings.y;
    settings.fullScreen = place.fullScreen;
    settings.toldHelp = true;
    // Without a configuration folder a failed save goes unmentioned. Either way it is at most a
    // warning, and the game's own exit code is returned.
    if (const std::string error = app::saveWindowSettings(configFolder, settings);
        !configFolder.empty() && !error.empty())
        std::fprintf(stderr, "%s: warning: the window's size is not kept: %s\n", kProgram,
                     error.c_str());
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    return blockshift::cli::guarded(kProgram, play, argc, argv);
}

// The game in a Windows window:
// blockshift [--dir DIR] [--fullscreen] [--scale sharp|integer] [--record FILE | --replay FILE]
// blockshift --help | --version
// A program of the GUI subsystem: what it has to say goes to the console or the files it was
// started with, and into a message box when it has neither.
#include "hosts/win32/windows_api.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/picture_files.hpp"
#include "folders.hpp"
#include "hosts/common/native_files.hpp"
#include "hosts/win32/win32_host.hpp"
#include "options.hpp"
#include "pc/pc.hpp"
#include "play.hpp"
#include "play_folder.hpp"
#include "recording_file.hpp"
#include "window_settings.hpp"

namespace {

namespace fs = std::filesystem;
using namespace blockshift;
constexpr const char* kProgram = "blockshift";
constexpr std::size_t kMaxSettings = 4096; // the file is a few lines

const std::string kDetails = app::details(
    "a window",
    "                plays in Saved Games\\blockshift in the user's folder, and copies\n"
    "                the pictures beside blockshift.exe there when they are missing; it\n"
    "                never replaces one that is there.\n");

// Whether standard output and error lead anywhere: files or pipes the program was started
// with, or the console of the program that started it.
bool console = false;

void findConsole() {
    const HANDLE e = GetStdHandle(STD_ERROR_HANDLE);
    if (e && e != INVALID_HANDLE_VALUE && GetFileType(e) != FILE_TYPE_UNKNOWN) {
        console = true;
        return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
        console = true;
    }
}

std::wstring wide(std::string_view s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

// A message the player must see: on the console, else in a box.
void tell(const std::string& text, bool error) {
    if (console) {
        std::fputs(text.c_str(), error ? stderr : stdout);
        std::fflush(error ? stderr : stdout);
        return;
    }
    MessageBoxW(nullptr, wide(text).c_str(), L"blockshift",
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

int fail(const std::string& line, int status = 1) {
    tell(std::string(kProgram) + ": " + line + "\n", true);
    return status;
}

int usageError(const std::string& line) {
    if (console) return cli::usageError(kProgram, line, app::kSynopsis);
    return fail(line + "\n\n" + std::string(app::kSynopsis), cli::kUsageError);
}

app::WindowSettings loadSettings(const fs::path& folder) {
    std::vector<std::uint8_t> bytes;
    if (folder.empty() ||
        !platform::native::readFile(folder / L"window", kMaxSettings, bytes).empty())
        return {};
    return app::parseWindowSettings({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void keepWindow(const fs::path& folder, app::WindowSettings settings,
                const platform::win32::WindowPlace& place) {
    if (folder.empty()) return;
    settings.width = place.width;
    settings.height = place.height;
    settings.x = place.x;
    settings.y = place.y;
    settings.fullScreen = place.fullScreen;
    settings.toldHelp = true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string text = app::formatWindowSettings(settings);
    if (const std::string error = platform::native::replaceFile(
            folder / L"window", {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        !error.empty())
        std::fprintf(stderr, "%s: warning: the window's size is not kept: %s\n", kProgram,
                     error.c_str());
}

// The folder to play in, ready: DIR of --dir as it is, or Saved Games\blockshift, made and
// given the pictures beside the executable that it lacks. Empty, after saying why, when none.
fs::path playFolder(const app::Options& options, int& status) {
    const app::PlayFolder play = app::playFolder(
        options.directory, [] { return app::windows::userFolder(); },
        "no Saved Games folder to play in; name one with --dir",
        [] { return app::windows::programFolder(); },
        [](const fs::path& from, const fs::path& folder) {
            return app::windows::copyMissingPictures(from, folder);
        });
    if (play.folder.empty()) status = play.usage ? usageError(play.problem) : fail(play.problem);
    return play.folder;
}

int play(int argc, char** argv) {
    const auto parsed = app::parseOptions({argv + 1, static_cast<std::size_t>(argc - 1)});
    switch (parsed.action) {
    case app::Action::help:
        if (console) return cli::answer(cli::Standard::help, kProgram, app::kSynopsis, kDetails);
        tell(std::string(app::kSynopsis) + "\n" + std::string(kDetails), false);
        return 0;
    case app::Action::version:
        if (console) return cli::answer(cli::Standard::version, kProgram, app::kSynopsis, kDetails);
        tell(std::string(kProgram) + " " + std::string(cli::version()) + "\n", false);
        return 0;
    case app::Action::error:
        return usageError(parsed.error);
    case app::Action::play:
        break;
    }
    int status = 0;
    platform::win32::WindowOptions window;
    window.directory = playFolder(parsed.options, status);
    if (window.directory.empty()) return status;
    const fs::path configFolder = app::windows::configFolder();
    const app::WindowSettings settings = loadSettings(configFolder);
    window.width = settings.width;
    window.height = settings.height;
    window.x = settings.x;
    window.y = settings.y;
    window.fullScreen = parsed.options.fullScreen || settings.fullScreen;
    window.scale = parsed.options.integerScale ? platform::ScaleMode::integer
                                               : platform::ScaleMode::sharp;
    if (!settings.toldHelp) window.hint = "F10: how to play";
    if (console) cli::warnOfMissingPictures(kProgram, window.directory);
    app::windows::RecordingFile recording;
    app::Journaling journaling(recording);
    if (std::string error; !journaling.prepare(parsed.options, error))
        return fail(error, cli::kUsageError);

    // Logging off or shutting down ends the process inside the window procedure: the
    // recording and the window's settings are finished there.
    platform::Pc* running = nullptr;
    platform::win32::Win32Host* shown = nullptr;
    window.onSessionEnd = [&] {
        if (running) journaling.finish(*running);
        if (shown) keepWindow(configFolder, settings, shown->place());
    };
    std::string reason;
    auto host = platform::win32::Win32Host::create(reason, window);
    if (!host) return fail(reason);
    shown = host.get();
    platform::Pc pc(*host);
    running = &pc;
    const int exitCode = app::playGame(
        pc, journaling, host->hasMouse(),
        [&](const fs::path& file) { return host->saveScreenshot(file); });
    keepWindow(configFolder, settings, host->place());
    return exitCode;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    findConsole();
    // The command line in UTF-8, as every other system gives it.
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view w = argv[i];
        const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0,
                                          nullptr, nullptr);
        std::string s(std::size_t(std::max(n, 0)), '\0');
        WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
        args.push_back(std::move(s));
    }
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    return cli::guarded(kProgram, play, argc, pointers.data());
}
